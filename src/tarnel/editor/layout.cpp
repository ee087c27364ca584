#include "tarnel/editor/layout.h"

#include <memory>

#include "tarnel/controls.h"
#include "tarnel/dsp/amp_coefficients.h"
#include "tarnel/editor/amp_head.h"
#include "tarnel/editor/value_text.h"
#include "tarnel/processor.h"

namespace tarnel::editor {

namespace panelkit = panel::panelkit;

double modelValue(const processor& p, double normalized) {
  return dsp::modelNumber(p.plainAt(0, normalized)) / 6.0;
}

double processValue(const processor& p, double normalized) {
  return p.plainAt(4, normalized) > 0.5 ? 1 : 0;
}

namespace {

std::function<std::string(double)> formatter(const processor& p, uint32_t id) {
  return [&p, id](double v) { return valueText(id, p.plainAt(id, v)); };
}

}  // namespace

panelkit::Layout layout(const processor& p) {
  panelkit::Layout l;
  l.Title = "Tarnel";
  l.Width = editorWidth;
  l.Height = editorHeight;
  for (int i = 0; i < int(knobs.size()); ++i) {
    auto d = std::make_shared<panelkit::Dial>();
    d->ID = knobs[i].id;
    d->Label = std::string(knobs[i].name);
    d->Format = formatter(p, knobs[i].id);
    d->X = knobX(i);
    d->Y = 270;
    d->Radius = 40;
    d->ValueY = 347;
    l.Controls.push_back(std::move(d));
  }
  auto model = std::make_shared<panelkit::Selector>();
  model->ID = 0;
  model->Value = [&p](double n) { return modelValue(p, n); };
  model->Format = formatter(p, 0);
  model->X = 43;
  model->Y = 408;
  model->W = 462;
  model->Height = 42;
  model->Choices.assign(modelNames.begin(), modelNames.end());
  l.Controls.push_back(std::move(model));

  auto route = std::make_shared<panelkit::Selector>();
  route->ID = 4;
  route->Value = [&p](double n) { return processValue(p, n); };
  route->Format = formatter(p, 4);
  route->X = 552;
  route->Y = 406;
  route->W = 176;
  route->Height = 46;
  route->Choices.assign(processNames.begin(), processNames.end());
  l.Controls.push_back(std::move(route));

  l.Skin = std::make_shared<ampHead>(p);
  return l;
}

}  // namespace tarnel::editor
