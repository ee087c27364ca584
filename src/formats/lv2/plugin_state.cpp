// The state interface's two calls: the instance's state blob, the same bytes the VST 3
// edition's state carries, as one chunk property under the plug-in's state key.
#include "formats/lv2/plugin_instance.h"

namespace lv2::wrapper {

LV2_State_Status PluginInstance::Save(LV2_State_Store_Function store,
                                      LV2_State_Handle handle) const {
  if (!state_key_ || !chunk_type_ || !store) {
    host_.LogError("save state: the host maps no URIDs");
    return LV2_STATE_ERR_NO_FEATURE;
  }
  auto blob = instance_->GetState();
  if (!blob) {
    host_.LogError("save state: " + blob.error().Text());
    return LV2_STATE_ERR_UNKNOWN;
  }
  return store(handle, state_key_, blob->data(), blob->size(), chunk_type_,
               LV2_STATE_IS_POD | LV2_STATE_IS_PORTABLE);
}

LV2_State_Status PluginInstance::Restore(LV2_State_Retrieve_Function retrieve,
                                         LV2_State_Handle handle) {
  if (!state_key_ || !chunk_type_ || !retrieve) {
    host_.LogError("restore state: the host maps no URIDs");
    return LV2_STATE_ERR_NO_FEATURE;
  }
  size_t size = 0;
  uint32_t type = 0, flags = 0;
  const void* data = retrieve(handle, state_key_, &size, &type, &flags);
  // A preset or a reset holds port values only: what the property carries starts as in a new
  // instance, and the ports' values are taken at the next run as a new instance takes them.
  if (!data) {
    data = fresh_state_.data();
    size = fresh_state_.size();
    type = chunk_type_;
  }
  if (type != chunk_type_) {
    host_.LogError("restore state: " + StateKey(class_.descriptor.URI) + " is not a chunk");
    return LV2_STATE_ERR_BAD_TYPE;
  }
  if (heddle::Error err = instance_->SetState({static_cast<const uint8_t*>(data), size})) {
    host_.LogError("restore state: " + err.Text());
    return LV2_STATE_ERR_UNKNOWN;
  }
  for (size_t i = 0; i < controls_.size(); ++i)
    taken_[i].store(static_cast<float>(controls_[i]->GetPlain()));
  return LV2_STATE_SUCCESS;
}

}  // namespace lv2::wrapper
