#include "tarnel/processor.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <stdexcept>

#include "heddle/bus/configuration.h"
#include "heddle/process/context.h"
#include "panel/panelkit/view.h"
#include "tarnel/dsp/amp_coefficients.h"
#include "tarnel/editor/layout.h"

namespace tarnel {

using heddle::Error;

const std::array<std::array<double, controlCount>, programCount> programs = {{
    {0, 0, 0, 0, 0, 100, 0, -75},
    {3, 43.5, 41, static_cast<double>(3.9f), 0, 565, 9, -75},
}};
// The second program's name is ours: a generic description rather than a brand.
const std::array<const char*, programCount> programNames = {"Tarnel", "High Gain"};

namespace {
const Error errInvalidTarnelState = Error::message("invalid Tarnel state");
constexpr uint8_t kTag[4] = {'T', 'R', 'N', '1'};
}  // namespace

processor::processor()
    : buses(std::make_unique<heddle::bus::Configuration>(heddle::bus::Stereo())) {
  for (uint32_t id = 0; id < controlCount; ++id) {
    auto control = makeControl(id);
    controls[id] = control.get();
    if (Error err = parameters.Add({control}))
      throw std::runtime_error("register control: " + err.text());
  }
  for (int p = 0; p < programCount; ++p)
    for (int c = 0; c < controlCount; ++c) preset[p][c] = controls[c]->Normalize(programs[p][c]);
  bank = programbank::Bank::New({controls.begin(), controls.end()}, programCount,
                                [this](int p, int c) { return preset[p][c]; });
}

processor::~processor() = default;

Error processor::Initialize(double sampleRate, int32_t maxBlockSize) {
  return core.Initialize(sampleRate, maxBlockSize);
}

void processor::ProcessAudio(heddle::process::Context& ctx) {
  core.ProcessAudio(ctx.Input, ctx.Output, ctx.NumSamples(), settings());
}

Error processor::SetActive(bool active) {
  if (!active) core.reset.store(true);
  return {};
}

double processor::plainAt(uint32_t id, double normalized) const {
  for (int p = 0; p < programCount; ++p)
    if (normalized == preset[p][id]) return programs[p][id];
  double n = static_cast<float>(normalized);
  if (id == 5) n = static_cast<float>(std::expm1(std::log1p(1000.0) * n) / 1000);
  const heddle::param::Parameter& c = *controls[id];
  return static_cast<float>(c.Min + (c.Max - c.Min) * n);
}

dsp::Values processor::settings() const {
  dsp::Values v{};
  for (uint32_t id = 0; id < controlCount; ++id) v[id] = plainAt(id, controls[id]->GetNormalized());
  return v;
}

response::sounding processor::heard() const {
  const double rate = core.sampleRate();
  return {settings(), core.flags.load(), rate == 0 ? 44100 : rate};
}

void processor::updateTrim(uint32_t id, bool stereo, double plain) {
  uint32_t old = core.flags.load();
  for (;;) {
    uint32_t next = old & ~(dsp::driveWasSoft | dsp::stereoTrim);
    if (old & dsp::driveSoft) next |= dsp::driveWasSoft;
    if (stereo) next |= dsp::stereoTrim;
    if (id == 1) next = plain < 0 ? next | dsp::driveSoft : next & ~dsp::driveSoft;
    if (id == 0 && dsp::modelNumber(plain) != 0) next |= dsp::modelLatch;
    if (core.flags.compare_exchange_weak(old, next)) return;
  }
}

void processor::AutomationParameterChanged(uint32_t id, double) {
  if (id != 0 && id != 1 && id != 3) return;
  updateTrim(id, plainAt(4, controls[4]->GetNormalized()) > 0.5,
             plainAt(id, controls[id]->GetNormalized()));
}

void processor::ControllerParameterChanged(uint32_t id, double normalized) {
  AutomationParameterChanged(id, normalized);
}

heddle::programs::FactoryProgramList processor::FactoryPrograms() {
  return {0, "Factory Programs", programParameterID, {programNames.begin(), programNames.end()}, 0};
}

void processor::ApplyFactoryProgram(int32_t index) {
  bank->BindSelector(parameters.Find(programParameterID));
  dsp::Values previous = settings();
  bank->Select(index);
  dsp::Values current = settings();
  bool stereo = previous[4] > 0.5;
  for (uint32_t id : {0u, 1u, 3u})
    if (previous[id] != current[id]) updateTrim(id, stereo, current[id]);
}

Error processor::SaveCustomState(heddle::state::Writer& w) {
  uint8_t header[5] = {kTag[0], kTag[1], kTag[2], kTag[3],
                       static_cast<uint8_t>(core.flags.load() & 0xFF)};
  if (Error err = heddle::state::WriteAll(w, header)) return err;
  return bank->Save(w);
}

Error processor::LoadCustomState(heddle::state::Reader& r) {
  uint8_t header[5];
  if (Error err = heddle::state::ReadFull(r, header)) return err;
  if (std::memcmp(header, kTag, 4) != 0 || header[4] >= 16) return errInvalidTarnelState;
  if (Error err = bank->Load(r)) return err;
  core.flags.store(header[4]);
  return {};
}

std::unique_ptr<heddle::editor::EditorView> processor::CreateEditor(
    const heddle::editor::EditorContext& ctx) {
  return panel::panelkit::NewEditor(ctx, panel::panelkit::RegistrySource(parameters),
                                    editor::layout(*this));
}

}  // namespace tarnel
