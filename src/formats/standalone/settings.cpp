/*
 * Resolves the option texts for programs, settings and controllers against the instance's
 * parameters, giving the edits and mappings that Player's constructor takes. StartValues and
 * ControllerMappings are the entry points and share FindInput for looking up a parameter. The
 * first bad text ends the work with an error that quotes the option it came from.
 */
#include "formats/standalone/settings.h"

#include <algorithm>
#include <cctype>
#include <charconv>

#include "heddle/param/number.h"
#include "heddle/param/registry.h"
#include "heddle/programs/factory_programs.h"

namespace standalone {

namespace {

using heddle::Errorf;
using heddle::param::Parameter;

bool SameTitle(std::string_view a, std::string_view b) {
  return std::ranges::equal(a, b, [](char x, char y) {
    // tolower is undefined for negative values, which a plain char holds for non-ASCII bytes where
    // it is signed.
    return std::tolower(static_cast<unsigned char>(x)) ==
           std::tolower(static_cast<unsigned char>(y));
  });
}

std::string ParameterList(const std::vector<std::shared_ptr<Parameter>>& inputs) {
  std::string s;
  for (const auto& p : inputs)
    s += (s.empty() ? "" : ", ") + std::to_string(p->id) + " \"" + p->name + "\"";
  return s;
}

heddle::Result<Parameter*> FindInput(heddle::Instance& instance, std::string_view name) {
  const auto inputs = instance.GetProcessor().GetParameters()->Inputs();
  uint32_t id = 0;
  const auto [end, ec] = std::from_chars(name.data(), name.data() + name.size(), id);
  // A name that is a number from end to end is matched by ID only, so "2" never finds a parameter
  // titled "2", while "2nd" is compared as a title. Of several equal titles the first one wins.
  const bool numeric = !name.empty() && ec == std::errc() && end == name.data() + name.size();
  for (const auto& p : inputs)
    if (numeric ? p->id == id : SameTitle(p->name, name)) return p.get();
  return Errorf("there is no parameter %q; the parameters are %s", name, ParameterList(inputs));
}

// A plain number must lie in the parameter's range: a setting is never quietly clamped.
heddle::Result<double> ValueOf(const Parameter& p, std::string_view text) {
  if (heddle::Result<double> number = heddle::param::ParseNumber(text)) {
    // The range may run downwards, so its ends are ordered with min and max before the test. The
    // test is negated so that a NaN is refused as well.
    const double a = p.Denormalize(0), b = p.Denormalize(1);
    if (!(*number >= std::min(a, b) && *number <= std::max(a, b)))
      return Errorf("%s is outside the range of \"%s\" (%g to %g)", text, p.name, std::min(a, b),
                    std::max(a, b));
  }
  // Reached by numbers within the range and by text that is no plain number, which the parameter
  // itself may know. The result is on the normalized scale that StartValues compares with
  // GetNormalized.
  heddle::Result<double> v = p.ParseValue(text);
  if (!v) return Errorf("\"%s\" does not take the value %q", p.name, text);
  return v;
}

heddle::Result<Edit> ParseSetting(heddle::Instance& instance, std::string_view text) {
  const size_t eq = text.find('=');
  // The first equals sign ends the name, so "mode=a=b" asks for the value "a=b". An empty name is
  // refused here; an empty value is left to ValueOf.
  if (eq == std::string_view::npos || eq == 0) return Errorf("--set %q: expected NAME=VALUE", text);
  heddle::Result<Parameter*> p = FindInput(instance, text.substr(0, eq));
  if (!p) return Errorf("--set %q: %s", text, p.error().Text());
  heddle::Result<double> v = ValueOf(**p, text.substr(eq + 1));
  if (!v) return Errorf("--set %q: %s", text, v.error().Text());
  return Edit{(*p)->id, *v};
}

heddle::Result<Edit> ProgramValue(heddle::Instance& instance, int index) {
  const heddle::programs::FactoryPrograms* programs = instance.Programs();
  const int count = programs ? static_cast<int>(programs->List().names.size()) : 0;
  // The index is not negative, as StoreProgram refuses that, so a missing program list, counted as
  // 0, always returns here and programs is not null below.
  if (index >= count) {
    if (count == 0) return Errorf("--program %d: there are no factory programs", index);
    return Errorf("--program %d: there are %d factory programs, 0 to %d", index, count, count - 1);
  }
  // The same spacing as in Player::AddMidi, so --program 3 and Program Change 3 select the same
  // program: 0.75 with five of them.
  return Edit{programs->List().parameter_id, count > 1 ? double(index) / (count - 1) : 0.0};
}

}  // namespace

heddle::Result<std::vector<Edit>> StartValues(heddle::Instance& instance, const Options& options) {
  std::vector<Edit> values;
  if (options.program) {
    heddle::Result<Edit> program = ProgramValue(instance, *options.program);
    if (!program) return program.error();
    values.push_back(*program);
  }
  std::vector<Edit> sets;
  for (const std::string& text : options.sets) {
    heddle::Result<Edit> set = ParseSetting(instance, text);
    if (!set) return set.error();
    sets.push_back(*set);
  }
  // Sorting brings equal IDs together, and a stable sort keeps their order on the command line.
  // The last entry of each ID is thus the last one given: of "--set 1=0.2 --set 1=0.7" the 0.7
  // counts.
  std::ranges::stable_sort(sets, {}, &Edit::id);
  for (size_t i = 0; i < sets.size(); ++i) {
    const bool last_of_id = i + 1 == sets.size() || sets[i + 1].id != sets[i].id;
    if (last_of_id && sets[i].value != instance.FindParameter(sets[i].id)->GetNormalized())
      values.push_back(sets[i]);
  }
  return values;
}

heddle::Result<std::vector<ControllerMapping>> ControllerMappings(heddle::Instance& instance,
                                                                  const Options& options) {
  std::vector<ControllerMapping> mappings;
  for (const std::string& text : options.controllers) {
    const std::string_view t = text;
    // find gives npos without an equals sign; cutting it to the size keeps the pointer arithmetic
    // below inside the text, and eq == t.size() then marks the missing sign.
    const size_t eq = std::min(t.find('='), t.size());
    unsigned controller = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + eq, controller);
    // The unsigned parse already refuses a minus sign, and the limit of 127 lets the number fit
    // uint8_t below.
    if (eq == t.size() || eq == 0 || ec != std::errc() || end != t.data() + eq || controller > 127)
      return Errorf("--cc %q: expected N=PARAM with a controller number N from 0 to 127", text);
    heddle::Result<Parameter*> p = FindInput(instance, t.substr(eq + 1));
    if (!p) return Errorf("--cc %q: %s", text, p.error().Text());
    // Repeated controller numbers are kept, as one controller may move several parameters.
    mappings.push_back({static_cast<uint8_t>(controller), (*p)->id});
  }
  return mappings;
}

}  // namespace standalone
