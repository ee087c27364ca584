/*
 * Describes the amp head to the panel kit and opens it. MakeAmpHead makes a readout of the
 * registry's parameters, and Layout turns that into one dial per knob, two selectors and the skin
 * that paints them. The controls' functions each hold a share of the readout, so it lives as long
 * as they do.
 */
#include "tarnel/editor/layout.h"

#include <cstdio>
#include <memory>
#include <stdexcept>

#include "panel/panelkit/view.h"
#include "tarnel/control_table.h"
#include "tarnel/dsp/amp_coefficients.h"
#include "tarnel/editor/amp_head.h"
#include "tarnel/editor/value_text.h"
#include "tarnel/readout.h"

namespace tarnel::editor {

namespace panelkit = panel::panelkit;

// PaintKeys multiplies by the same 6 to find the lit key, so the two must change together: model
// number 3 becomes 0.5 and then key 3 again.
double ModelValue(const Readout& p, double normalized) {
  return dsp::ModelNumber(p.PlainAt(Control::kModel, normalized)) / 6.0;
}

// Gives just 0 or 1; a plain value of exactly 0.5 counts as 0.
double ProcessValue(const Readout& p, double normalized) {
  return p.PlainAt(Control::kProcess, normalized) > 0.5 ? 1 : 0;
}

namespace {

std::function<std::string(double)> Formatter(const std::shared_ptr<const Readout>& p, Control c) {
  // The pointer is captured by copy, as the reference p may be gone by the time the function is
  // called.
  return [p, c](double v) { return ValueText(c, p->PlainAt(c, v)); };
}

}  // namespace

panelkit::Layout Layout(std::shared_ptr<const Readout> p, std::string title) {
  panelkit::Layout l;
  l.title = std::move(title);
  l.width = kEditorWidth;
  l.height = kEditorHeight;
  for (int i = 0; i < int(kKnobs.size()); ++i) {
    auto d = std::make_shared<panelkit::Dial>();
    d->id = Id(kKnobs[i].control);
    d->label = std::string(kKnobs[i].name);
    d->format = Formatter(p, kKnobs[i].control);
    d->x = KnobX(i);
    d->y = kKnobY;
    d->radius = kKnobRadius;
    d->value_y = kValueY;
    l.controls.push_back(std::move(d));
  }
  auto model = std::make_shared<panelkit::Selector>();
  model->id = Id(Control::kModel);
  model->value = [p](double n) { return ModelValue(*p, n); };
  model->format = Formatter(p, Control::kModel);
  model->x = kKeysX;
  model->y = kKeyY;
  model->w = kKeyPitch * kModelNames.size();
  model->height = kKeyHeight;
  model->choices.assign(kModelNames.begin(), kModelNames.end());
  l.controls.push_back(std::move(model));

  auto route = std::make_shared<panelkit::Selector>();
  route->id = Id(Control::kProcess);
  route->value = [p](double n) { return ProcessValue(*p, n); };
  route->format = Formatter(p, Control::kProcess);
  route->x = 552;
  route->y = kSwitchY - 23;
  route->w = 176;
  route->height = 46;
  route->choices.assign(kProcessNames.begin(), kProcessNames.end());
  l.controls.push_back(std::move(route));

  // The readout is moved only here, after the functions above have copied it; moved earlier, it
  // would leave them a null pointer.
  l.skin = std::make_shared<AmpHead>(std::move(p));
  return l;
}

std::unique_ptr<heddle::editor::EditorView> MakeAmpHead(const heddle::editor::EditorContext& ctx,
                                                        const heddle::param::Registry& parameters,
                                                        std::string title) {
  std::shared_ptr<const Readout> readout;
  try {
    // Only std::invalid_argument thrown here becomes a message and a null editor. The layout is
    // built outside the try block, so what it throws goes on to the caller.
    readout = std::make_shared<const Readout>(parameters);
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "tarnel: %s\n", e.what());
    return nullptr;
  }
  return panelkit::PanelEditor(ctx, panelkit::RegistrySource(parameters),
                               Layout(std::move(readout), std::move(title)));
}

}  // namespace tarnel::editor
