// Host IParameterChanges and IParamValueQueue with storage fixed at construction, so that
// filling them for a block allocates nothing.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "formats/vst3/abi.h"
#include "hostkit/ref_count.h"

namespace hostkit {

// The ID of a queue that serves no parameter yet.

enum class PointOrder {
  kBySampleOffset,  // as hosts send them: ascending offsets, a second point at an offset replaces
                    // the value
  kAsAdded,         // exactly as added (duplicates, disorder, negative offsets), for fault tests
};

class ParamValueQueue {
 public:
  ParamValueQueue(int32_t capacity, PointOrder order);
  ParamValueQueue(const ParamValueQueue&) = delete;
  ParamValueQueue& operator=(const ParamValueQueue&) = delete;

  vst3::IParamValueQueue* Iface() { return &facet_.iface; }
  const RefCount& Refs() const { return refs_; }

  vst3::ParamID ParameterId() const { return id_; }
  int32_t PointCount() const { return count_; }
  // kInvalidArgument for an index out of range or a null out-pointer.
  vst3::tresult GetPoint(int32_t index, int32_t* sample_offset, vst3::ParamValue* value) const;
  // kResultFalse when full; in kBySampleOffset order a negative offset is kInvalidArgument.
  vst3::tresult AddPoint(int32_t sample_offset, vst3::ParamValue value, int32_t* index);

 private:
  friend class ParameterChanges;
  struct Point {
    int32_t offset;
    double value;
  };
  vst3::tresult QueryInterface(const uint8_t* iid, void** obj);
  static const vst3::IParamValueQueueVtbl kVtbl;

  Facet<vst3::IParamValueQueue, ParamValueQueue> facet_{{&kVtbl}, this};
  RefCount refs_;
  vst3::ParamID id_ = vst3::kNoParamId;
  PointOrder order_;
  std::vector<Point> points_;  // capacity-sized, the first count_ in use
  int32_t count_ = 0;
};

class ParameterChanges {
 public:
  // Room for `max_parameters` queues of `max_points` points each.
  ParameterChanges(int32_t max_parameters, int32_t max_points,
                   PointOrder order = PointOrder::kBySampleOffset);
  ParameterChanges(const ParameterChanges&) = delete;
  ParameterChanges& operator=(const ParameterChanges&) = delete;

  vst3::IParameterChanges* Iface() { return &facet_.iface; }
  const RefCount& Refs() const { return refs_; }

  int32_t ParameterCount() const { return count_; }
  // Null for an index out of range.
  ParamValueQueue* Queue(int32_t index);
  // The queue of `id`, taking a free one the first time; null (index -1) when all are used.
  ParamValueQueue* AddParameterData(vst3::ParamID id, int32_t* index = nullptr);
  // Adds one point to the queue of `id`; kResultFalse when the queue or the list is full.
  vst3::tresult Add(vst3::ParamID id, int32_t sample_offset, vst3::ParamValue value);
  // Empties every queue for the next block.
  void clear();
  // Every queue has had back all references the plug-in took (and this list too).
  bool Balanced() const;

 private:
  vst3::tresult QueryInterface(const uint8_t* iid, void** obj);
  static const vst3::IParameterChangesVtbl kVtbl;

  Facet<vst3::IParameterChanges, ParameterChanges> facet_{{&kVtbl}, this};
  RefCount refs_;
  std::vector<std::unique_ptr<ParamValueQueue>> queues_;
  int32_t count_ = 0;
};

}  // namespace hostkit
