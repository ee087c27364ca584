#include "tarnel/processor.h"

#include <cstring>
#include <stdexcept>

#include "heddle/bus/configuration.h"
#include "heddle/process/context.h"
#include "tarnel/dsp/amp_coefficients.h"

namespace tarnel {

using heddle::Error;

namespace {
const Error kErrInvalidTarnelState = Error::Message("invalid Tarnel state");
constexpr uint8_t kTag[4] = {'T', 'R', 'N', '1'};
// The controls whose changes enter the trim history, in the order they are applied.
constexpr Control kTrimControls[] = {Control::kModel, Control::kDrive, Control::kOutput};
}  // namespace

AmpProcessor::AmpProcessor()
    : buses_(std::make_unique<heddle::bus::Configuration>(heddle::bus::Stereo())) {
  for (const ControlDefinition& d : kControlDefinitions) {
    auto control = MakeControl(d.control);
    controls_[Id(d.control)] = control.get();
    if (Error err = parameters_.Add({control}))
      throw std::runtime_error("register control: " + err.Text());
  }
  auto trim_flags = MakeTrimFlagsOutput(), sample_rate = MakeSampleRateOutput();
  trim_flags_ = trim_flags.get();
  sample_rate_ = sample_rate.get();
  if (Error err = parameters_.Add({trim_flags, sample_rate}))
    throw std::runtime_error("register outputs: " + err.Text());
  PublishFlags();
  sample_rate_->SetPlain(0);
  bank_ = std::make_unique<programbank::Bank>(
      std::vector<heddle::param::Parameter*>(controls_.begin(), controls_.end()), kProgramCount,
      [this](int p, int c) { return plain_.Preset(p, static_cast<Control>(c)); });
}

AmpProcessor::~AmpProcessor() = default;

Error AmpProcessor::Initialize(double sample_rate, int32_t max_block_size) {
  const Error err = core_.Initialize(sample_rate, max_block_size);
  sample_rate_->SetPlain(core_.SampleRate());
  PublishFlags();
  return err;
}

void AmpProcessor::ProcessAudio(heddle::process::Context& ctx) {
  core_.ProcessAudio(ctx.input, ctx.output, ctx.NumSamples(), Settings());
}

Error AmpProcessor::SetActive(bool active) {
  if (!active) core_.reset.store(true);
  return {};
}

double AmpProcessor::Plain(Control c) const {
  return plain_.At(c, controls_[Id(c)]->GetNormalized());
}

dsp::Values AmpProcessor::Settings() const {
  return plain_.Settings(controls_);
}

void AmpProcessor::UpdateTrim(Control c, bool stereo, double plain) {
  uint32_t old = core_.flags.load();
  for (;;) {
    uint32_t next = old & ~(dsp::kDriveWasSoft | dsp::kStereoTrim);
    if (old & dsp::kDriveSoft) next |= dsp::kDriveWasSoft;
    if (stereo) next |= dsp::kStereoTrim;
    if (c == Control::kDrive) next = plain < 0 ? next | dsp::kDriveSoft : next & ~dsp::kDriveSoft;
    if (c == Control::kModel && dsp::ModelNumber(plain) != 0) next |= dsp::kModelLatch;
    if (core_.flags.compare_exchange_weak(old, next)) break;
  }
  PublishFlags();
}

void AmpProcessor::PublishFlags() {
  for (uint32_t flags = core_.flags.load();;) {
    trim_flags_->SetPlain(flags);
    const uint32_t now = core_.flags.load();
    if (now == flags) return;
    flags = now;
  }
}

void AmpProcessor::AutomationParameterChanged(uint32_t id, double) {
  for (Control c : kTrimControls)
    if (id == Id(c)) UpdateTrim(c, Plain(Control::kProcess) > 0.5, Plain(c));
}

void AmpProcessor::ControllerParameterChanged(uint32_t id, double normalized) {
  AutomationParameterChanged(id, normalized);
}

std::optional<heddle::programs::FactoryProgramList> AmpProcessor::FactoryPrograms() {
  return heddle::programs::FactoryProgramList{
      0, "Factory Programs", kProgramParameterId, {kProgramNames.begin(), kProgramNames.end()}, 0};
}

void AmpProcessor::ApplyFactoryProgram(int32_t index) {
  bank_->BindSelector(parameters_.Find(kProgramParameterId));
  dsp::Values previous = Settings();
  bank_->Select(index);
  dsp::Values current = Settings();
  bool stereo = previous[Control::kProcess] > 0.5;
  for (Control c : kTrimControls)
    if (previous[c] != current[c]) UpdateTrim(c, stereo, current[c]);
}

Error AmpProcessor::SaveCustomState(heddle::state::Writer& w) {
  uint8_t header[5] = {kTag[0], kTag[1], kTag[2], kTag[3],
                       static_cast<uint8_t>(core_.flags.load() & 0xFF)};
  if (Error err = w.Write(header)) return err;
  return bank_->Save(w);
}

Error AmpProcessor::LoadCustomState(heddle::state::Reader& r) {
  uint8_t header[5];
  if (Error err = heddle::state::ReadExactly(r, header)) return err;
  if (std::memcmp(header, kTag, 4) != 0 || header[4] >= 16) return kErrInvalidTarnelState;
  if (Error err = bank_->Load(r)) return err;
  core_.flags.store(header[4]);
  PublishFlags();
  return {};
}

}  // namespace tarnel
