// The instance slot of a settings asset read from a built-in resource: the live asset, else
// the one loaded from the resource, else (when the resource is missing or unreadable, which the
// loader logs) an asset with the default values, so that the accessors always have one. The
// slot holds a Ref: destroying the asset, or the engine that owns it, makes the next use load
// it again. Main thread only.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/assets/resources.h"

namespace qv {

template <class T>
class BuiltInSetting {
 public:
  static T* Get(std::string_view resourceName) {
    if (T* live = slot_.get()) return live;
    T* asset = engine::Resources::Load<T>(resourceName);
    if (asset == nullptr) {
      asset = engine::Resources::CreateInstance<T>();
      asset->FromJson(nlohmann::json::object());
    }
    slot_ = asset;
    return asset;
  }

 private:
  static inline engine::Ref<T> slot_;
};

}  // namespace qv
