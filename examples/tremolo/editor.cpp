// The tremolo's editor: the panel toolkit's own widgets, painted flat.
#include "heddle/plugin/export.h"
#include "panel/panelkit/view.h"
#include "tremolo.h"

namespace {

namespace panelkit = panel::panelkit;

// The dials differ only in id and x; the fixed y puts them in one row.
std::shared_ptr<const panelkit::Control> Knob(uint32_t id, double x) {
  auto d = std::make_shared<panelkit::Dial>();
  d->id = id;
  d->x = x;
  d->y = 95;
  return d;
}

// Selectors share their x, width and label position, so they form a column; the caller spaces them
// 32 apart, at 170, 202 and 234.
std::shared_ptr<const panelkit::Control> Segments(uint32_t id, double y) {
  auto s = std::make_shared<panelkit::Selector>();
  s->id = id;
  s->x = 90;
  s->y = y;
  s->w = 260;
  s->label_x = 20;
  return s;
}

// Builds the layout locally and moves it into PanelEditor, so it must be complete before the
// return.
std::unique_ptr<heddle::editor::EditorView> MakeEditor(const heddle::editor::EditorContext& ctx,
                                                       const heddle::param::Registry& parameters) {
  panelkit::Layout layout;
  layout.title = std::string(heddle::ExportedPlugin().description.name);
  layout.width = 370;
  layout.height = 320;
  layout.controls = {Knob(tremolo::kRate, 70),      Knob(tremolo::kDepth, 185),
                     Knob(tremolo::kSpread, 300),   Segments(tremolo::kShape, 170),
                     Segments(tremolo::kSync, 202), Segments(tremolo::kBeats, 234)};
  // Uses the selectors' x, width and label_x to line up under them; a change to those belongs here
  // too.
  auto gain = std::make_shared<panelkit::Meter>();
  gain->id = tremolo::kGain;
  gain->x = 90;
  gain->y = 276;
  gain->w = 260;
  gain->label_x = 20;
  layout.controls.push_back(gain);
  return panelkit::PanelEditor(ctx, panelkit::RegistrySource(parameters), std::move(layout));
}

}  // namespace

HEDDLE_EXPORT_EDITOR(MakeEditor)
