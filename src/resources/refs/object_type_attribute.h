// Marks a light-reference field with the kind of asset it accepts and whether a scene object
// may be referenced instead. Editor tooling reads it; it has no behaviour at run time.
#pragma once

#include "engine/assets/asset_type.h"

namespace qv {

class ObjectTypeAttribute {
 public:
  explicit ObjectTypeAttribute(const engine::AssetType& type, bool includeSceneObject = true)
      : _type(&type), _includeSceneObject(includeSceneObject) {}

  const engine::AssetType& type() const { return *_type; }
  bool includeSceneObject() const { return _includeSceneObject; }

 private:
  const engine::AssetType* _type;
  bool _includeSceneObject;
};

}  // namespace qv
