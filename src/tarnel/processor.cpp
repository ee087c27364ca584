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

const std::array<std::array<double, kControlCount>, kProgramCount> kPrograms = {{
    {0, 0, 0, 0, 0, 100, 0, -75},
    {3, 43.5, 41, static_cast<double>(3.9f), 0, 565, 9, -75},
}};
// The second program's name is ours: a generic description rather than a brand.
const std::array<const char*, kProgramCount> kProgramNames = {"Tarnel", "High Gain"};

namespace {
const Error kErrInvalidTarnelState = Error::Message("invalid Tarnel state");
constexpr uint8_t kTag[4] = {'T', 'R', 'N', '1'};
}  // namespace

Processor::Processor()
    : buses_(std::make_unique<heddle::bus::Configuration>(heddle::bus::Stereo())) {
  for (uint32_t id = 0; id < kControlCount; ++id) {
    auto control = MakeControl(id);
    controls_[id] = control.get();
    if (Error err = parameters_.Add({control}))
      throw std::runtime_error("register control: " + err.Text());
  }
  for (int p = 0; p < kProgramCount; ++p)
    for (int c = 0; c < kControlCount; ++c)
      preset_[p][c] = controls_[c]->Normalize(kPrograms[p][c]);
  bank_ = programbank::Bank::New({controls_.begin(), controls_.end()}, kProgramCount,
                                 [this](int p, int c) { return preset_[p][c]; });
}

Processor::~Processor() = default;

Error Processor::Initialize(double sample_rate, int32_t max_block_size) {
  return core_.Initialize(sample_rate, max_block_size);
}

void Processor::ProcessAudio(heddle::process::Context& ctx) {
  core_.ProcessAudio(ctx.input, ctx.output, ctx.NumSamples(), Settings());
}

Error Processor::SetActive(bool active) {
  if (!active) core_.reset.store(true);
  return {};
}

double Processor::PlainAt(uint32_t id, double normalized) const {
  for (int p = 0; p < kProgramCount; ++p)
    if (normalized == preset_[p][id]) return kPrograms[p][id];
  double n = static_cast<float>(normalized);
  if (id == 5) n = static_cast<float>(std::expm1(std::log1p(1000.0) * n) / 1000);
  const heddle::param::Parameter& c = *controls_[id];
  return static_cast<float>(c.min + (c.max - c.min) * n);
}

dsp::Values Processor::Settings() const {
  dsp::Values v{};
  for (uint32_t id = 0; id < kControlCount; ++id)
    v[id] = PlainAt(id, controls_[id]->GetNormalized());
  return v;
}

response::Sounding Processor::Heard() const {
  const double rate = core_.SampleRate();
  return {Settings(), core_.flags.load(), rate == 0 ? 44100 : rate};
}

void Processor::UpdateTrim(uint32_t id, bool stereo, double plain) {
  uint32_t old = core_.flags.load();
  for (;;) {
    uint32_t next = old & ~(dsp::kDriveWasSoft | dsp::kStereoTrim);
    if (old & dsp::kDriveSoft) next |= dsp::kDriveWasSoft;
    if (stereo) next |= dsp::kStereoTrim;
    if (id == 1) next = plain < 0 ? next | dsp::kDriveSoft : next & ~dsp::kDriveSoft;
    if (id == 0 && dsp::ModelNumber(plain) != 0) next |= dsp::kModelLatch;
    if (core_.flags.compare_exchange_weak(old, next)) return;
  }
}

void Processor::AutomationParameterChanged(uint32_t id, double) {
  if (id != 0 && id != 1 && id != 3) return;
  UpdateTrim(id, PlainAt(4, controls_[4]->GetNormalized()) > 0.5,
             PlainAt(id, controls_[id]->GetNormalized()));
}

void Processor::ControllerParameterChanged(uint32_t id, double normalized) {
  AutomationParameterChanged(id, normalized);
}

std::optional<heddle::programs::FactoryProgramList> Processor::FactoryPrograms() {
  return heddle::programs::FactoryProgramList{
      0, "Factory Programs", kProgramParameterId, {kProgramNames.begin(), kProgramNames.end()}, 0};
}

void Processor::ApplyFactoryProgram(int32_t index) {
  bank_->BindSelector(parameters_.Find(kProgramParameterId));
  dsp::Values previous = Settings();
  bank_->Select(index);
  dsp::Values current = Settings();
  bool stereo = previous[4] > 0.5;
  for (uint32_t id : {0u, 1u, 3u})
    if (previous[id] != current[id]) UpdateTrim(id, stereo, current[id]);
}

Error Processor::SaveCustomState(heddle::state::Writer& w) {
  uint8_t header[5] = {kTag[0], kTag[1], kTag[2], kTag[3],
                       static_cast<uint8_t>(core_.flags.load() & 0xFF)};
  if (Error err = w.Write(header)) return err;
  return bank_->Save(w);
}

Error Processor::LoadCustomState(heddle::state::Reader& r) {
  uint8_t header[5];
  if (Error err = heddle::state::ReadExactly(r, header)) return err;
  if (std::memcmp(header, kTag, 4) != 0 || header[4] >= 16) return kErrInvalidTarnelState;
  if (Error err = bank_->Load(r)) return err;
  core_.flags.store(header[4]);
  return {};
}

std::unique_ptr<heddle::editor::EditorView> Processor::CreateEditor(
    const heddle::editor::EditorContext& ctx) {
  return panel::panelkit::PanelEditor(ctx, panel::panelkit::RegistrySource(parameters_),
                                      editor::Layout(*this));
}

}  // namespace tarnel
