#include "tarnel/editor/layout.h"

#include <memory>

#include "tarnel/controls.h"
#include "tarnel/dsp/amp_coefficients.h"
#include "tarnel/editor/amp_head.h"
#include "tarnel/editor/value_text.h"
#include "tarnel/processor.h"

namespace tarnel::editor {

namespace panelkit = panel::panelkit;

double ModelValue(const Processor& p, double normalized) {
  return dsp::ModelNumber(p.PlainAt(0, normalized)) / 6.0;
}

double ProcessValue(const Processor& p, double normalized) {
  return p.PlainAt(4, normalized) > 0.5 ? 1 : 0;
}

namespace {

std::function<std::string(double)> Formatter(const Processor& p, uint32_t id) {
  return [&p, id](double v) { return ValueText(id, p.PlainAt(id, v)); };
}

}  // namespace

panelkit::Layout Layout(const Processor& p) {
  panelkit::Layout l;
  l.title = "Tarnel";
  l.width = kEditorWidth;
  l.height = kEditorHeight;
  for (int i = 0; i < int(kKnobs.size()); ++i) {
    auto d = std::make_shared<panelkit::Dial>();
    d->id = kKnobs[i].id;
    d->label = std::string(kKnobs[i].name);
    d->format = Formatter(p, kKnobs[i].id);
    d->x = KnobX(i);
    d->y = 270;
    d->radius = 40;
    d->value_y = 347;
    l.controls.push_back(std::move(d));
  }
  auto model = std::make_shared<panelkit::Selector>();
  model->id = 0;
  model->value = [&p](double n) { return ModelValue(p, n); };
  model->format = Formatter(p, 0);
  model->x = 43;
  model->y = 408;
  model->w = 462;
  model->height = 42;
  model->choices.assign(kModelNames.begin(), kModelNames.end());
  l.controls.push_back(std::move(model));

  auto route = std::make_shared<panelkit::Selector>();
  route->id = 4;
  route->value = [&p](double n) { return ProcessValue(p, n); };
  route->format = Formatter(p, 4);
  route->x = 552;
  route->y = 406;
  route->w = 176;
  route->height = 46;
  route->choices.assign(kProcessNames.begin(), kProcessNames.end());
  l.controls.push_back(std::move(route));

  l.skin = std::make_shared<AmpHead>(p);
  return l;
}

}  // namespace tarnel::editor
