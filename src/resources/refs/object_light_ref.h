// A light reference: names an asset by its GUID (turned into an asset path through the GUID
// cache) or refers directly to an object of the scene. The UI framework keeps its page and
// template references this way and loads them by the resolved path. Main thread only.
#pragma once

#include <optional>
#include <string>

#include "engine/core/object.h"

namespace qv {

class ObjectLightRef {
 public:
  ObjectLightRef() = default;
  explicit ObjectLightRef(std::string guid, engine::Object* sceneObject = nullptr)
      : _guid(std::move(guid)), _sceneObject(sceneObject) {}

  // The referenced asset's GUID, or empty.
  const std::string& guid() const { return _guid; }
  // The referenced scene object, or null (also once it has been destroyed).
  engine::Object* sceneObject() const { return _sceneObject.get(); }
  // Whether a scene object is referenced and still alive.
  bool isSceneObject() const { return _sceneObject.get() != nullptr; }
  // The asset path of the GUID, or none (an empty GUID is none without consulting the cache).
  // Fails like AssetGuidCache::GuidToPath while no cache is registered.
  std::optional<std::string> assetPath() const;
  // The last component of `assetPath` without its extension, or none.
  std::optional<std::string> fileNameWithoutExtension() const;

 private:
  std::string _guid;
  engine::Ref<engine::Object> _sceneObject;
};

}  // namespace qv
