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
constexpr std::chrono::milliseconds kReopenGuard{250};

// The cast is unchecked: the widget must be a ChoiceWidget, so OpenList may be called for no other
// kind.
const ChoiceWidget& DropDown(const Widget* w) {
  return static_cast<const ChoiceWidget&>(*w);
}

}  // namespace

void Panel::OpenList(Widget& of) {
  CloseList();
  // DismissList notes the widget and the time when a press closes the list, so the same press
  // reaching the drop-down's button stops here.
  if (closed_.w == &of && now_() - closed_.at < kReopenGuard) return;
  const ChoiceWidget& c = DropDown(&of);
  double width = c.Box().Width();
  // PaintList starts the names at x 24, which leaves 12 units to their right. Measuring in bold
  // fits the chosen row, the only one painted bold.
  for (const std::string& name : c.Names()) width = std::max(width, 36 + TextWidth(12, true, name));
  // The highlight starts on the current choice. Five names make a height of 5 * 24 + 2 * 4 = 128.
  list_ = List{&of, width, ListHeight(int(c.Names().size())), of.data().Index(value(of)), -1};
  const pixels::RectF& box = c.Box();
  if (!window_ ||
      !window_->OpenList(box.min.x, box.min.y + box.Height() + 2, width, list_->height)) {
    // Without a popup the list must not stay set, or it would go on taking the panel's keys.
    list_.reset();
  }
}

void Panel::CloseList() {
  if (!list_) return;
  // Cleared before the window is told, so an event sent back during that call finds no list.
  list_.reset();
  if (window_) window_->CloseList();
  Invalidate();
}

void Panel::DismissList() {
  if (!list_) return;
  // Recorded before CloseList clears the list. Choosing a row or pressing Escape skips this, so
  // the drop-down can be opened again at once.
  closed_ = {list_->of, now_()};
  CloseList();
}

void Panel::Choose(int i) {
  // A copy, because CloseList destroys the list before its widget is used. An index outside the
  // names, such as -1, only closes the popup.
  const std::optional<List> was = list_;
  CloseList();
  if (!was) return;
  Widget& of = *was->of;
  if (i >= 0 && i < int(DropDown(&of).Names().size())) Set(of, of.data().at(i));
}

std::optional<double> Panel::ListWidth() const {
  if (!list_) return std::nullopt;
  return list_->width;
}

bool Panel::ListEvent(const native::Event& e) {
  if (!list_) return false;
  List& l = *list_;
  const int row = l.Row(e.x, e.y);
  switch (e.kind) {
    case native::kEventExpose:
    case native::kEventBackingChanged:
      if (window_) window_->InvalidateList();
      return true;
    case native::kEventPointerDown:
      // The padding counts as inside: a press there has row -1 and leaves the list open.
      if (e.x < 0 || e.x >= l.width || e.y < 0 || e.y >= l.height) {
        DismissList();
      } else if (e.button == native::kButtonLeft) {
        l.down = row;
      }
      return true;
    case native::kEventPointerUp:
      if (e.button == native::kButtonLeft) {
        // Only a release on the row that was pressed chooses it. The release of the press that
        // opened the list finds down at -1 and chooses nothing.
        if (row < 0 || row != l.down) {
          l.down = -1;
        } else {
          Choose(row);
        }
      }
      return true;
    case native::kEventPointerMove:
      // Leaving the rows keeps the last highlight, so the keys go on from there.
      if (row >= 0 && row != l.hover) {
        l.hover = row;
        if (window_) window_->InvalidateList();
      }
      return true;
    case native::kEventKeyDown:
      return ListKey(e);
    case native::kEventCaptureLost:
    case native::kEventDestroyed:
      CloseList();
      return true;
    default:
      return false;
  }
}

// Needs an open list. Both Key and ListEvent come here, so the keys work whichever window receives
// them.
bool Panel::ListKey(const native::Event& e) {
  List& l = *list_;
  const int last = int(DropDown(l.of).Names().size()) - 1;
  switch (e.key) {
    case native::kKeyUp:
      l.hover = std::max(l.hover - 1, 0);
      break;
    case native::kKeyDown:
      l.hover = std::min(l.hover + 1, last);
      break;
    case native::kKeyHome:
      l.hover = 0;
      break;
    case native::kKeyEnd:
      l.hover = last;
      break;
    case native::kKeyEnter:
    case native::kKeySpace:
      Choose(l.hover);
      return true;
    case native::kKeyEscape:
      CloseList();
      return true;
    default:
      return false;
  }
  if (window_) window_->InvalidateList();
  return true;
}

void Panel::PaintList(pixels::RgbaView image, double scale) {
  if (!list_) return;
  const List& l = *list_;
  popup_.Target(image, scale);
  popup_.clear(kColorBorder);
  // Inset by one unit, so the border colour stays visible as a frame.
  popup_.Fill(kColorBackground, 1, 1, l.width - 2, l.height - 2);
  const std::vector<std::string>& names = DropDown(l.of).Names();
  const int chosen = l.of->data().Index(value(*l.of));
  for (int i = 0; i < int(names.size()); ++i) {
    // Must agree with List::Row: row 2 starts at 4 + 2 * 24 = 52, and Row maps y from 52 up to 76
    // back to 2.
    const double y = kListPadding + kListRow * i;
    if (i == l.hover) popup_.Round(kColorBody, 4, y, l.width - 8, kListRow, 3);
    if (i == chosen) popup_.Disc(kColorAccent, 14, y + 12, 2.5);
    popup_.Text(24, y + 16.5, 12, i == chosen, kAlignLeft, i == chosen ? kColorAccent : kColorText,
                names[i]);
  }
}

}  // namespace panel::panelkit
