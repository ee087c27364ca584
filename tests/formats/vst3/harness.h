// Instances of the test classes, created through the factory's C table as a host creates them,
// with their facets queried.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "formats/vst3/abi.h"
#include "formats/vst3/test_class.h"
#include "formats/vst3/test_processors.h"

extern "C" vst3::IPluginFactory* GetPluginFactory();

namespace vst3test {

// The last processor of type P the factory made.
template <typename P>
inline P* last_made = nullptr;

template <typename P>
void ServeProcessors() {
  Served().make_processor = []() -> std::unique_ptr<heddle::Processor> {
    auto p = std::make_unique<P>();
    last_made<P> = p.get();
    return p;
  };
}

// P's MakeEditor builds the editor, when it has one.
template <typename P>
void ServeEditors() {
  if constexpr (requires(P & p, const heddle::editor::EditorContext& c) { p.MakeEditor(c); })
    Served().make_editor = [](const heddle::editor::EditorContext& c,
                              const heddle::param::Registry&) {
      return last_made<P>->MakeEditor(c);
    };
  else
    Served().make_editor = nullptr;
}

template <typename P = RecordingProcessor>
struct Instance {
  vst3::IComponent* component = nullptr;
  vst3::IAudioProcessor* audio = nullptr;
  vst3::IEditController* controller = nullptr;
  P* processor = nullptr;

  Instance() {
    ServeProcessors<P>();
    ServeEditors<P>();
    vst3::IPluginFactory* f = GetPluginFactory();
    void* obj = nullptr;
    EXPECT_EQ(
        f->vtbl->createInstance(f, reinterpret_cast<const char*>(TestClassId().data()),
                                reinterpret_cast<const char*>(vst3::IComponent_iid.bytes), &obj),
        vst3::kResultOk);
    f->vtbl->release(f);
    component = static_cast<vst3::IComponent*>(obj);
    processor = last_made<P>;
    component->vtbl->queryInterface(component, vst3::IAudioProcessor_iid.bytes,
                                    reinterpret_cast<void**>(&audio));
    component->vtbl->queryInterface(component, vst3::IEditController_iid.bytes,
                                    reinterpret_cast<void**>(&controller));
  }
  ~Instance() { ReleaseAll(); }
  Instance(const Instance&) = delete;

  void ReleaseAll() {
    if (controller) controller->vtbl->release(controller);
    if (audio) audio->vtbl->release(audio);
    if (component) component->vtbl->release(component);
    controller = nullptr;
    audio = nullptr;
    component = nullptr;
  }
  // The component's reference count, read without changing it.
  uint32_t Refs() {
    component->vtbl->addRef(component);
    return component->vtbl->release(component);
  }

  // The component's answer to a query, without keeping the reference it takes; null when
  // refused.
  void* Query(const vst3::IID& iid) {
    void* obj = reinterpret_cast<void*>(1);
    if (component->vtbl->queryInterface(component, iid.bytes, &obj) != vst3::kResultOk) {
      EXPECT_EQ(obj, nullptr) << "a refused query clears *obj";
      return nullptr;
    }
    component->vtbl->release(component);
    return obj;
  }

  // initialize and setup at rate/block, then activate.
  void Setup(double rate = 48000, int32_t block = 512) {
    ASSERT_EQ(component->vtbl->initialize(component, nullptr), vst3::kResultOk);
    vst3::ProcessSetup setup{0, vst3::kSample32, block, rate};
    ASSERT_EQ(audio->vtbl->setupProcessing(audio, &setup), vst3::kResultOk);
    ASSERT_EQ(component->vtbl->setActive(component, 1), vst3::kResultOk);
  }
  // Setup, then start processing.
  void Start(double rate = 48000, int32_t block = 512) {
    Setup(rate, block);
    ASSERT_EQ(audio->vtbl->setProcessing(audio, 1), vst3::kResultOk);
  }
};

// Stereo host buffers for one block.
struct Buffers {
  explicit Buffers(int n) : in(2, std::vector<float>(n, 0.5f)), out(2, std::vector<float>(n, -1)) {
    for (int c = 0; c < 2; ++c) {
      in_ptrs[c] = in[c].data();
      out_ptrs[c] = out[c].data();
    }
    in_bus = {2, 0, {in_ptrs}};
    out_bus = {2, 0, {out_ptrs}};
    data.numSamples = n;
    data.numInputs = 1;
    data.numOutputs = 1;
    data.inputs = &in_bus;
    data.outputs = &out_bus;
  }
  std::vector<std::vector<float>> in, out;
  float* in_ptrs[2];
  float* out_ptrs[2];
  vst3::AudioBusBuffers in_bus, out_bus;
  vst3::ProcessData data{};
};

}  // namespace vst3test
