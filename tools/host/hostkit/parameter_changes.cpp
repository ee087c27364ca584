#include "hostkit/parameter_changes.h"

namespace hostkit {

using vst3::tresult;
using QueueFacet = Facet<vst3::IParamValueQueue, ParamValueQueue>;
using ChangesFacet = Facet<vst3::IParameterChanges, ParameterChanges>;

const vst3::IParamValueQueueVtbl ParamValueQueue::kVtbl = {
    [](vst3::IParamValueQueue* q, const uint8_t* iid, void** obj) {
      return QueueFacet::of(q).queryInterface(iid, obj);
    },
    [](vst3::IParamValueQueue* q) { return QueueFacet::of(q).refs_.add(); },
    [](vst3::IParamValueQueue* q) { return QueueFacet::of(q).refs_.drop(); },
    [](vst3::IParamValueQueue* q) { return QueueFacet::of(q).parameterId(); },
    [](vst3::IParamValueQueue* q) { return QueueFacet::of(q).pointCount(); },
    [](vst3::IParamValueQueue* q, int32_t index, int32_t* offset, vst3::ParamValue* value) {
      return QueueFacet::of(q).getPoint(index, offset, value);
    },
    [](vst3::IParamValueQueue* q, int32_t offset, vst3::ParamValue value, int32_t* index) {
      return QueueFacet::of(q).addPoint(offset, value, index);
    },
};

ParamValueQueue::ParamValueQueue(int32_t capacity, PointOrder order)
    : order_(order), points_(size_t(capacity > 0 ? capacity : 0)) {}

tresult ParamValueQueue::queryInterface(const uint8_t* iid, void** obj) {
  const bool ours =
      vst3::sameIID(iid, vst3::FUnknown_iid) || vst3::sameIID(iid, vst3::IParamValueQueue_iid);
  return answerQuery(obj, ours ? iface() : nullptr, refs_);
}

tresult ParamValueQueue::getPoint(int32_t index, int32_t* sampleOffset,
                                  vst3::ParamValue* value) const {
  if (index < 0 || index >= count_ || !sampleOffset || !value) return vst3::kInvalidArgument;
  *sampleOffset = points_[size_t(index)].offset;
  *value = points_[size_t(index)].value;
  return vst3::kResultOk;
}

tresult ParamValueQueue::addPoint(int32_t sampleOffset, vst3::ParamValue value, int32_t* index) {
  int32_t at = count_;
  if (order_ == PointOrder::BySampleOffset) {
    if (sampleOffset < 0) return vst3::kInvalidArgument;
    for (int32_t i = 0; i < count_; ++i) {
      if (points_[size_t(i)].offset == sampleOffset) {
        points_[size_t(i)].value = value;
        if (index) *index = i;
        return vst3::kResultOk;
      }
      if (points_[size_t(i)].offset > sampleOffset) {
        at = i;
        break;
      }
    }
  }
  if (count_ >= int32_t(points_.size())) return vst3::kResultFalse;
  for (int32_t i = count_; i > at; --i) points_[size_t(i)] = points_[size_t(i - 1)];
  points_[size_t(at)] = {sampleOffset, value};
  ++count_;
  if (index) *index = at;
  return vst3::kResultOk;
}

const vst3::IParameterChangesVtbl ParameterChanges::kVtbl = {
    [](vst3::IParameterChanges* c, const uint8_t* iid, void** obj) {
      return ChangesFacet::of(c).queryInterface(iid, obj);
    },
    [](vst3::IParameterChanges* c) { return ChangesFacet::of(c).refs_.add(); },
    [](vst3::IParameterChanges* c) { return ChangesFacet::of(c).refs_.drop(); },
    [](vst3::IParameterChanges* c) { return ChangesFacet::of(c).parameterCount(); },
    [](vst3::IParameterChanges* c, int32_t index) -> vst3::IParamValueQueue* {
      ParamValueQueue* q = ChangesFacet::of(c).queue(index);
      return q ? q->iface() : nullptr;
    },
    [](vst3::IParameterChanges* c, const vst3::ParamID* id,
       int32_t* index) -> vst3::IParamValueQueue* {
      if (index) *index = -1;
      if (!id) return nullptr;
      ParamValueQueue* q = ChangesFacet::of(c).addParameterData(*id, index);
      return q ? q->iface() : nullptr;
    },
};

ParameterChanges::ParameterChanges(int32_t maxParameters, int32_t maxPoints, PointOrder order) {
  for (int32_t i = 0; i < maxParameters; ++i)
    queues_.push_back(std::make_unique<ParamValueQueue>(maxPoints, order));
}

tresult ParameterChanges::queryInterface(const uint8_t* iid, void** obj) {
  const bool ours =
      vst3::sameIID(iid, vst3::FUnknown_iid) || vst3::sameIID(iid, vst3::IParameterChanges_iid);
  return answerQuery(obj, ours ? iface() : nullptr, refs_);
}

ParamValueQueue* ParameterChanges::queue(int32_t index) {
  if (index < 0 || index >= count_) return nullptr;
  return queues_[size_t(index)].get();
}

ParamValueQueue* ParameterChanges::addParameterData(vst3::ParamID id, int32_t* index) {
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

tresult ParameterChanges::add(vst3::ParamID id, int32_t sampleOffset, vst3::ParamValue value) {
  ParamValueQueue* q = addParameterData(id);
  return q ? q->addPoint(sampleOffset, value, nullptr) : vst3::kResultFalse;
}

void ParameterChanges::clear() {
  for (auto& q : queues_) {
    q->id_ = 0xFFFFFFFF;
    q->count_ = 0;
  }
  count_ = 0;
}

bool ParameterChanges::balanced() const {
  if (!refs_.balanced()) return false;
  for (const auto& q : queues_)
    if (!q->refs().balanced()) return false;
  return true;
}

}  // namespace hostkit
