// The panel's side of a drop-down's popup list: opening, choosing, its events and its painting.
#include "panel/panelkit/list.h"

#include <algorithm>

#include "panel/panelkit/controls.h"
#include "panel/panelkit/fonts.h"
#include "panel/panelkit/panel.h"

namespace panel::panelkit {

namespace native = ui::native;

namespace {

// The press that closed a list on its own button must not open it again.
constexpr std::chrono::milliseconds reopenGuard{250};

const choice& dropDown(const widget* w) {
  return static_cast<const choice&>(*w);
}

}  // namespace

void Panel::openList(widget& of) {
  closeList();
  if (closed_.w == &of && now_() - closed_.at < reopenGuard) return;
  const choice& c = dropDown(&of);
  double width = c.box().w;
  for (const std::string& name : c.names()) width = std::max(width, 36 + textWidth(12, true, name));
  list_ = list{&of, width, listHeight(int(c.names().size())), of.data().index(value(of)), -1};
  const rect& box = c.box();
  if (!window_ || !window_->OpenList(box.x, box.y + box.h + 2, width, list_->height)) {
    list_.reset();
  }
}

void Panel::closeList() {
  if (!list_) return;
  list_.reset();
  if (window_) window_->CloseList();
  invalidate();
}

void Panel::dismissList() {
  if (!list_) return;
  closed_ = {list_->of, now_()};
  closeList();
}

void Panel::choose(int i) {
  const std::optional<list> was = list_;
  closeList();
  if (!was) return;
  widget& of = *was->of;
  if (i >= 0 && i < int(dropDown(&of).names().size())) set(of, of.data().at(i));
}

std::optional<double> Panel::ListWidth() const {
  if (!list_) return std::nullopt;
  return list_->width;
}

bool Panel::ListEvent(const native::Event& e) {
  if (!list_) return false;
  list& l = *list_;
  const int row = l.row(e.X, e.Y);
  switch (e.Kind) {
    case native::EventExpose:
    case native::EventBackingChanged:
      if (window_) window_->InvalidateList();
      return true;
    case native::EventPointerDown:
      if (e.X < 0 || e.X >= l.width || e.Y < 0 || e.Y >= l.height) {
        dismissList();
      } else if (e.Button == native::ButtonLeft) {
        l.down = row;
      }
      return true;
    case native::EventPointerUp:
      if (e.Button == native::ButtonLeft) {
        if (row < 0 || row != l.down) {
          l.down = -1;
        } else {
          choose(row);
        }
      }
      return true;
    case native::EventPointerMove:
      if (row >= 0 && row != l.hover) {
        l.hover = row;
        if (window_) window_->InvalidateList();
      }
      return true;
    case native::EventKeyDown:
      return listKey(e);
    case native::EventCaptureLost:
    case native::EventDestroyed:
      closeList();
      return true;
    default:
      return false;
  }
}

bool Panel::listKey(const native::Event& e) {
  list& l = *list_;
  const int last = int(dropDown(l.of).names().size()) - 1;
  switch (e.Key) {
    case native::KeyUp:
      l.hover = std::max(l.hover - 1, 0);
      break;
    case native::KeyDown:
      l.hover = std::min(l.hover + 1, last);
      break;
    case native::KeyHome:
      l.hover = 0;
      break;
    case native::KeyEnd:
      l.hover = last;
      break;
    case native::KeyEnter:
    case native::KeySpace:
      choose(l.hover);
      return true;
    case native::KeyEscape:
      closeList();
      return true;
    default:
      return false;
  }
  if (window_) window_->InvalidateList();
  return true;
}

void Panel::PaintList(gfx::RGBA& image, double scale) {
  if (!list_) return;
  const list& l = *list_;
  popup_.target(image, scale);
  popup_.clear(colorBorder);
  popup_.fill(colorBackground, 1, 1, l.width - 2, l.height - 2);
  const std::vector<std::string>& names = dropDown(l.of).names();
  const int chosen = l.of->data().index(value(*l.of));
  for (int i = 0; i < int(names.size()); ++i) {
    const double y = listPadding + listRow * i;
    if (i == l.hover) popup_.round(colorBody, 4, y, l.width - 8, listRow, 3);
    if (i == chosen) popup_.disc(colorAccent, 14, y + 12, 2.5);
    popup_.text(24, y + 16.5, 12, i == chosen, alignLeft, i == chosen ? colorAccent : colorText,
                names[i]);
  }
}

}  // namespace panel::panelkit
