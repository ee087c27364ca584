/*
 * Makes randomly chosen calls on a plug-in's VST3 edit controller: parameter values and records,
 * text conversion, view creation and the component handler. ParameterCalls and TextCalls draw an
 * ID, decide whether it is known by comparing it with the reported count, and pass that on to the
 * helpers, which expect different answers for known and unknown IDs. Odd numbers, malformed text
 * and null pointers are part of the input, and the answers must stay in range all the same.
 */
#include <cmath>
#include <cstring>
#include <memory>

#include "cli/stress/answer_checks.h"
#include "cli/stress/caller.h"
#include "heddle/core/utf.h"
#include "hostkit/plug_frame.h"

namespace cli::stress {

using vst3::kResultFalse;
using vst3::kResultOk;

void Caller::ParameterCalls(Instance& in) {
  vst3::IEditController* e = in.plugin->Controller();
  Begin("IEditController.getParameterCount");
  const int32_t count = e->vtbl->getParameterCount(e);
  Expect(count >= 0 && count <= 4096, "parameter count " + std::to_string(count));
  // IDs of this plug-in equal their indexes; learn the program parameter from its flags.
  const uint32_t id = dice_.ParameterId(count);
  // With 10 parameters, ID 9 is known and 10 is not. The comparison decides this, not the way the
  // ID was drawn, so an ID from the unknown list still counts as known when the count exceeds it.
  const bool known = id < uint32_t(count);
  const std::string ids = std::to_string(id);
  switch (dice_.Below(5)) {
    case 0:
      ParameterInfoCall(e, count);
      break;
    case 1: {
      Begin("IEditController.getParamNormalized(" + ids + ")");
      const double v = e->vtbl->getParamNormalized(e, id);
      // An unknown ID must read as exactly 0.
      Expect(known ? (v >= 0 && v <= 1) : v == 0, "value " + Str(v));
      break;
    }
    case 2:
      SetNormalizedCall(e, id, known);
      break;
    case 3: {
      // Half the draws cover plain values from -20000 up to 20000: a unit of 0.75 gives 10000. The
      // others are normalized values, odd ones included.
      const double v = dice_.Chance(0.5) ? dice_.OddNormalized() : dice_.Unit() * 40000 - 20000;
      Begin("IEditController.plainParamToNormalized(" + ids + ", " + Str(v) + ")");
      const double n = e->vtbl->plainParamToNormalized(e, id, v);
      // For an unknown ID the value must come back unchanged. It may be NaN, which a plain ==
      // would never match.
      Expect(known ? (n >= 0 && n <= 1) : SameValue(n, v), "gave " + Str(n));
      break;
    }
    default: {
      const double v = dice_.OddNormalized();
      Begin("IEditController.normalizedParamToPlain(" + ids + ", " + Str(v) + ")");
      const double plain = e->vtbl->normalizedParamToPlain(e, id, v);
      // Even NaN or infinity has to map to a finite plain value when the parameter is known.
      Expect(known ? std::isfinite(plain) : SameValue(plain, v), "gave " + Str(plain));
      break;
    }
  }
}

void Caller::ParameterInfoCall(vst3::IEditController* e, int32_t count) {
  const int32_t index = dice_.Index(count);
  Begin("IEditController.getParameterInfo(" + std::to_string(index) + ")");
  auto info = std::make_unique<vst3::ParameterInfo>();
  const auto r = e->vtbl->getParameterInfo(e, index, info.get());
  // An index equal to the count is already invalid and must be refused, as must negative ones.
  const bool valid = index >= 0 && index < count;
  ExpectResult(r, {valid ? kResultOk : kResultFalse});
  if (valid)
    Expect(Terminated(info->title) && Terminated(info->shortTitle) && Terminated(info->units) &&
               info->stepCount >= 0 && info->defaultNormalizedValue >= 0 &&
               info->defaultNormalizedValue <= 1,
           "inconsistent parameter record");
}

// Sets a value that may be out of range or not finite, then checks both the answer and what the
// controller holds afterwards.
void Caller::SetNormalizedCall(vst3::IEditController* e, uint32_t id, bool known) {
  const double v = dice_.OddNormalized();
  Begin("IEditController.setParamNormalized(" + std::to_string(id) + ", " + Str(v) + ")");
  const auto r = e->vtbl->setParamNormalized(e, id, v);
  auto info = std::make_unique<vst3::ParameterInfo>();
  bool program = false;
  // The flags are read because program parameters follow a stricter rule. A failed read leaves
  // program false, so the parameter is judged as an ordinary one.
  if (known && e->vtbl->getParameterInfo(e, int32_t(id), info.get()) == kResultOk)
    program = (info->flags & vst3::kIsProgramChange) != 0;
  // An ordinary parameter must accept even NaN; a program parameter refuses NaN and infinity but
  // takes a finite 1.5.
  const bool accepted = known && (!program || std::isfinite(v));
  ExpectResult(r, {accepted ? kResultOk : kResultFalse});
  if (known) {
    const double now = e->vtbl->getParamNormalized(e, id);
    // Whatever was sent, and whether or not it was accepted, the stored value must lie in [0, 1].
    // It is not compared with the value sent, which may itself be outside that range.
    Expect(now >= 0 && now <= 1, "value " + Str(now) + " after the set");
  }
}

void Caller::TextCalls(Instance& in) {
  vst3::IEditController* e = in.plugin->Controller();
  const int32_t count = e->vtbl->getParameterCount(e);
  const uint32_t id = dice_.ParameterId(count);
  const bool known = id < uint32_t(count);
  // Exactly one field on the heap, so a write past it is caught by the allocator.
  auto units = std::make_unique<char16_t[]>(kTextUnits);
  // Both helpers work on the same buffer, which this method owns until they return.
  if (dice_.Chance(0.5)) return StringByValueCall(e, id, known, {units.get(), kTextUnits});
  ValueByStringCall(e, id, known, {units.get(), kTextUnits});
}

void Caller::StringByValueCall(vst3::IEditController* e, uint32_t id, bool known,
                               std::span<char16_t> units) {
  const double v = dice_.OddNormalized();
  // The buffer arrives zeroed and would pass for terminated text even if nothing were written.
  // Filling it with 0xFFFF means the terminator has to come from the plug-in.
  std::fill(units.begin(), units.end(), char16_t(0xFFFF));
  const bool null_text = dice_.Chance(0.03);
  Begin("IEditController.getParamStringByValue(" + std::to_string(id) + ", " + Str(v) + ")");
  const auto r = e->vtbl->getParamStringByValue(e, id, v, null_text ? nullptr : units.data());
  if (!known) return ExpectResult(r, {kResultFalse});
  // A finite value must always yield text, while NaN and infinity may be refused. A null text
  // pointer does not change the expected result; it only rules out the terminator check below.
  ExpectResult(r, std::isfinite(v) ? std::initializer_list<int32_t>{kResultOk}
                                   : std::initializer_list<int32_t>{kResultOk, kResultFalse});
  if (r == kResultOk && !null_text) Expect(Terminated(units), "unterminated text");
}

// Parses text from one of four sources. Text may be refused, but if a known parameter accepts it,
// the value must be normalized.
void Caller::ValueByStringCall(vst3::IEditController* e, uint32_t id, bool known,
                               std::span<char16_t> units) {
  static const char* texts[] = {"6",
                                " 6",
                                "-3.5",
                                "1e308",
                                "nan",
                                "inf",
                                "",
                                "0x10",
                                "100%",
                                "MB 1\"",
                                "Tarnel",
                                "Open-Back",
                                "20000",
                                "2e+04",
                                "-0",
                                "1e-320",
                                "9999999999999999999999"};
  bool null_text = false;
  switch (dice_.Below(4)) {
    case 0:
      heddle::utf::PutUtf16(units, dice_.Pick(texts));
      break;
    case 1: {  // what the plug-in itself wrote for some value
      const double v = dice_.Unit();
      // An unknown ID, or a refusal to write text, leaves an empty string to parse instead.
      if (!known || e->vtbl->getParamStringByValue(e, id, v, units.data()) != kResultOk)
        units[0] = 0;
      break;
    }
    case 2:  // random units, surrogate halves included, not always terminated
      for (char16_t& u : units) u = char16_t(dice_.Bits());
      // Half the time a terminator lands at a random position; otherwise there may be none, and
      // the plug-in must stop at the end of the field by itself.
      if (dice_.Chance(0.5)) units[size_t(dice_.Below(int32_t(units.size())))] = 0;
      break;
    default:
      null_text = dice_.Chance(0.3);
      // Digits fill the whole field with no terminator, so a parser that looks for one would run
      // past the end.
      for (char16_t& u : units) u = char16_t('0' + dice_.Below(10));
      break;
  }
  Begin("IEditController.getParamValueByString(" + std::to_string(id) + ", \"" +
        (null_text ? std::string("(null)") : heddle::utf::TakeUtf16(units)) + "\")");
  // Lies outside [0, 1], so a call that reports success without writing a value fails the last
  // check.
  double value = -7;
  const auto r = e->vtbl->getParamValueByString(e, id, null_text ? nullptr : units.data(), &value);
  if (!known) return ExpectResult(r, {kResultFalse});
  ExpectResult(r, {kResultOk, kResultFalse});
  if (r == kResultOk) Expect(value >= 0 && value <= 1, "parsed to " + Str(value));
}

void Caller::ViewCalls(Instance& in) {
  vst3::IEditController* e = in.plugin->Controller();
  static const char* names[] = {vst3::kEditorViewType, "Editor", "", nullptr, "editor2"};
  const char* name = dice_.Pick(names);
  Begin(std::string("IEditController.createView(") + (name ? name : "null") + ")");
  vst3::IPlugView* view = e->vtbl->createView(e, name);
  // The name is tested for null before strcmp, which must not be given a null pointer. The match
  // is exact, so "Editor" and "editor2" must give no view.
  const bool editor = name && std::strcmp(name, vst3::kEditorViewType) == 0;
  Expect(editor || !view, "a view for a name other than \"editor\"");
  // Having no view is accepted even for the right name.
  if (!view) return;
  vst3::ViewRect rect{};
  // Both queries are made on a view that was never attached, and their answers are not judged.
  view->vtbl->getSize(view, &rect);
  view->vtbl->isPlatformTypeSupported(view, vst3::kPlatformTypeX11EmbedWindowID);
  // createView hands over one reference and nothing else should hold the view, so this release has
  // to bring the count to 0.
  const uint32_t left = view->vtbl->release(view);
  Expect(left == 0, "an unattached view still counts " + std::to_string(left) +
                        " references after its only release");
}

void Caller::HandlerCall(Instance& in) {
  vst3::IEditController* e = in.plugin->Controller();
  const bool install = dice_.Chance(0.7);
  Begin(std::string("IEditController.setComponentHandler(") + (install ? "handler" : "null") + ")");
  ExpectResult(e->vtbl->setComponentHandler(e, install ? in.plugin->Handler().Iface() : nullptr),
               {kResultOk});
  // Keeps the record of handler calls from growing without limit over a long run.
  if (in.plugin->Handler().Calls().size() > 4096) in.plugin->Handler().ClearCalls();
}

}  // namespace cli::stress
