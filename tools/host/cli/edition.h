// One edition of the plug-in (VST 3, LV2, ...) as the commands drive it: one instance with its
// parameters, state and stereo blocks. Each format implements it in a file of its own and
// registers itself with the extension of its bundles; the commands never ask which it is.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "hostkit/plugin.h"

namespace cli {

// A parameter change at a frame of one block.
struct Change {
  uint32_t id;
  int32_t offset;
  double value;  // normalized
};

// Every call throws HostError in the user's words when the plug-in refuses it.
class Edition {
 public:
  virtual ~Edition() = default;

  // The plug-in's name, "plug-in" when it gives none.
  virtual std::string Name() = 0;
  // The programs command: the factory programs as the format serves them.
  virtual void PrintPrograms() = 0;

  // Titles, units, ranges and flags in VST 3's terms; factory programs, where the format has
  // them, through a parameter flagged as program change.
  virtual std::vector<hostkit::ParamInfo> Parameters() = 0;
  virtual std::string ValueText(uint32_t id, double normalized) = 0;
  virtual std::optional<double> ValueFromText(uint32_t id, std::string_view text) = 0;
  virtual double PlainToNormalized(uint32_t id, double plain) = 0;
  virtual double NormalizedToPlain(uint32_t id, double normalized) = 0;
  virtual double Normalized(uint32_t id) = 0;
  // An edit made while stopped, as a host's own controls make it.
  virtual void SetNormalized(uint32_t id, double normalized) = 0;

  // The bytes state save writes and --state reads; a refusal is told as a fault of `path`.
  virtual std::vector<uint8_t> SaveState() = 0;
  virtual void LoadState(const std::string& path, std::span<const uint8_t> bytes) = 0;

  // Ready for blocks of at most `max_block` frames.
  virtual void Start(double rate, int32_t max_block) = 0;
  // One block of stereo with its changes in the order of their offsets.
  virtual void Process(const float* const in[2], float* const out[2], int32_t frames,
                       std::span<const Change> changes) = 0;
  virtual void Stop() = 0;
  // Releases the instance, then the bundle; throws for references either was left with.
  virtual void Close() = 0;
};

// How one format finds its bundles.
struct EditionFormat {
  const char* name;       // "VST 3"
  const char* extension;  // ".vst3": a bundle of this format ends with it
  const char* called;     // "a VST 3 bundle", as a message names one
  // The real hosts that open its edition's editor, "an LV2 host (jalv.gtk3, Ardour)"; null
  // for the format the editor command opens.
  const char* editor_hosts;
  // The info command: what the bundle serves, without an instance.
  void (*print_info)(const std::string& bundle);
  std::unique_ptr<Edition> (*open)(const std::string& bundle);
};

// Called once per format from its own file, at start-up.
bool RegisterEditionFormat(const EditionFormat& format);

// The `open` of a format whose edition is made from the bundle's path.
template <typename E>
std::unique_ptr<Edition> OpenAs(const std::string& bundle) {
  return std::make_unique<E>(bundle);
}

// The format of the bundle, by its extension; throws HostError naming the ones known.
const EditionFormat& FormatOf(const std::string& bundle);
std::unique_ptr<Edition> OpenEdition(const std::string& bundle);

}  // namespace cli
