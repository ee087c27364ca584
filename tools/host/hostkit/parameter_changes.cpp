/*
 * Carries parameter points to a plug-in through preallocated queues. ParameterChanges makes its
 * queues up front and hands them out in order as new ids come in; a count, not the size of the
 * storage, tells which queues and points are in use. Host calls and the two function tables end in
 * the same methods, so points added from either side follow the same rules. Calling clear before
 * the next block frees the queues for other ids without releasing memory.
 */
#include "hostkit/parameter_changes.h"

namespace hostkit {

using vst3::tresult;
using QueueFacet = Facet<vst3::IParamValueQueue, ParamValueQueue>;
using ChangesFacet = Facet<vst3::IParameterChanges, ParameterChanges>;

const vst3::IParamValueQueueVtbl ParamValueQueue::kVtbl = {
    [](vst3::IParamValueQueue* q, const uint8_t* iid, void** obj) {
      return QueueFacet::Of(q).QueryInterface(iid, obj);
    },
    [](vst3::IParamValueQueue* q) { return QueueFacet::Of(q).refs_.Add(); },
    [](vst3::IParamValueQueue* q) { return QueueFacet::Of(q).refs_.Drop(); },
    [](vst3::IParamValueQueue* q) { return QueueFacet::Of(q).ParameterId(); },
    [](vst3::IParamValueQueue* q) { return QueueFacet::Of(q).PointCount(); },
    [](vst3::IParamValueQueue* q, int32_t index, int32_t* offset, vst3::ParamValue* value) {
      return QueueFacet::Of(q).GetPoint(index, offset, value);
    },
    [](vst3::IParamValueQueue* q, int32_t offset, vst3::ParamValue value, int32_t* index) {
      return QueueFacet::Of(q).AddPoint(offset, value, index);
    },
};

// The points exist at full length from the start, so AddPoint never grows the vector; a negative
// capacity counts as 0.
ParamValueQueue::ParamValueQueue(int32_t capacity, PointOrder order)
    : order_(order), points_(size_t(capacity > 0 ? capacity : 0)) {}

tresult ParamValueQueue::QueryInterface(const uint8_t* iid, void** obj) {
  const bool ours =
      vst3::sameIID(iid, vst3::FUnknown_iid) || vst3::sameIID(iid, vst3::IParamValueQueue_iid);
  return AnswerQuery(obj, ours ? Iface() : nullptr, refs_);
}

tresult ParamValueQueue::GetPoint(int32_t index, int32_t* sample_offset,
                                  vst3::ParamValue* value) const {
  if (index < 0 || index >= count_ || !sample_offset || !value) return vst3::kInvalidArgument;
  *sample_offset = points_[size_t(index)].offset;
  *value = points_[size_t(index)].value;
  return vst3::kResultOk;
}

tresult ParamValueQueue::AddPoint(int32_t sample_offset, vst3::ParamValue value, int32_t* index) {
  int32_t at = count_;
  // With points at 0 and 64, offset 32 gets slot 1 and 64 moves to slot 2; offset 128 finds
  // nothing larger and goes to the end.
  if (order_ == PointOrder::kBySampleOffset) {
    if (sample_offset < 0) return vst3::kInvalidArgument;
    for (int32_t i = 0; i < count_; ++i) {
      if (points_[size_t(i)].offset == sample_offset) {
        points_[size_t(i)].value = value;
        if (index) *index = i;
        return vst3::kResultOk;
      }
      if (points_[size_t(i)].offset > sample_offset) {
        at = i;
        break;
      }
    }
  }
  // Checked after the search, so a full queue still takes a new value for an offset it already
  // holds in kBySampleOffset order.
  if (count_ >= int32_t(points_.size())) return vst3::kResultFalse;
  // Runs from the back, so that no point is overwritten before it was copied.
  for (int32_t i = count_; i > at; --i) points_[size_t(i)] = points_[size_t(i - 1)];
  points_[size_t(at)] = {sample_offset, value};
  ++count_;
  if (index) *index = at;
  return vst3::kResultOk;
}

const vst3::IParameterChangesVtbl ParameterChanges::kVtbl = {
    [](vst3::IParameterChanges* c, const uint8_t* iid, void** obj) {
      return ChangesFacet::Of(c).QueryInterface(iid, obj);
    },
    [](vst3::IParameterChanges* c) { return ChangesFacet::Of(c).refs_.Add(); },
    [](vst3::IParameterChanges* c) { return ChangesFacet::Of(c).refs_.Drop(); },
    [](vst3::IParameterChanges* c) { return ChangesFacet::Of(c).ParameterCount(); },
    [](vst3::IParameterChanges* c, int32_t index) -> vst3::IParamValueQueue* {
      ParamValueQueue* q = ChangesFacet::Of(c).Queue(index);
      return q ? q->Iface() : nullptr;
    },
    [](vst3::IParameterChanges* c, const vst3::ParamID* id,
       int32_t* index) -> vst3::IParamValueQueue* {
      if (index) *index = -1;
      if (!id) return nullptr;
      ParamValueQueue* q = ChangesFacet::Of(c).AddParameterData(*id, index);
      return q ? q->Iface() : nullptr;
    },
};

// Queues are held by pointer because they cannot be copied, and so that an interface pointer given
// to a plug-in keeps its address as long as this list lives.
ParameterChanges::ParameterChanges(int32_t max_parameters, int32_t max_points, PointOrder order) {
  for (int32_t i = 0; i < max_parameters; ++i)
    queues_.push_back(std::make_unique<ParamValueQueue>(max_points, order));
}

tresult ParameterChanges::QueryInterface(const uint8_t* iid, void** obj) {
  const bool ours =
      vst3::sameIID(iid, vst3::FUnknown_iid) || vst3::sameIID(iid, vst3::IParameterChanges_iid);
  return AnswerQuery(obj, ours ? Iface() : nullptr, refs_);
}

ParamValueQueue* ParameterChanges::Queue(int32_t index) {
  if (index < 0 || index >= count_) return nullptr;
  return queues_[size_t(index)].get();
}

ParamValueQueue* ParameterChanges::AddParameterData(vst3::ParamID id, int32_t* index) {
  for (int32_t i = 0; i < count_; ++i) {
    if (queues_[size_t(i)]->id_ == id) {
      if (index) *index = i;
      return queues_[size_t(i)].get();
    }
  }
  if (count_ >= int32_t(queues_.size())) {
    if (index) *index = -1;
    return nullptr;
  }
  ParamValueQueue* q = queues_[size_t(count_)].get();
  q->id_ = id;
  q->count_ = 0;
  if (index) *index = count_;
  ++count_;
  return q;
}

tresult ParameterChanges::Add(vst3::ParamID id, int32_t sample_offset, vst3::ParamValue value) {
  // The queue is taken before the point is tried, so a refused point can leave the id listed
  // without points.
  ParamValueQueue* q = AddParameterData(id);
  return q ? q->AddPoint(sample_offset, value, nullptr) : vst3::kResultFalse;
}

// Only ids and counts are reset. The reference counts stay, so Balanced still shows a reference
// kept from an earlier block.
void ParameterChanges::clear() {
  for (auto& q : queues_) {
    q->id_ = vst3::kNoParamId;
    q->count_ = 0;
  }
  count_ = 0;
}

bool ParameterChanges::Balanced() const {
  if (!refs_.Balanced()) return false;
  // Goes through the unused queues too, since clear may have freed one that the plug-in still
  // holds.
  for (const auto& q : queues_)
    if (!q->Refs().Balanced()) return false;
  return true;
}

}  // namespace hostkit
