// The instance slot of a settings asset read from a built-in resource: the live asset, else
// the one loaded from the resource, else (when the resource is missing or unreadable, which the
// loader logs) an asset with the default values, so that the accessors always have one. The
// slot is a module of the current engine holding a Ref: destroying the asset, or the engine
// that owns it, makes the next use load it again. Main thread only.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/assets/resources.h"
#include "engine/core/engine.h"

namespace qv {

template <class T>
class BuiltInSetting {
 public:
  static T* Get(std::string_view resourceName) {
    engine::Ref<T>& slot = Slot();
    if (T* live = slot.get()) return live;
    T* asset = engine::Resources::Load<T>(resourceName);
    if (asset == nullptr) {
      asset = engine::Resources::CreateInstance<T>();
      asset->FromJson(nlohmann::json::object());
    }
    slot = asset;
    return asset;
  }

 private:
  struct Holder {
    explicit Holder(engine::Engine&) {}
    engine::Ref<T> asset;
  };
  static engine::Ref<T>& Slot() { return engine::Engine::Current().Module<Holder>().asset; }
};

}  // namespace qv
