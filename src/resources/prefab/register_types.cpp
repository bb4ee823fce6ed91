#include "resources/prefab/register_types.h"

#include "engine/core/reflection.h"
#include "resources/prefab/prefab_loader.h"

namespace qv {

// The template reference itself is set by code or scripts: scene documents refer to objects of
// the same document only, not to assets.
void RegisterPrefabTypes() {
  engine::TypeRegistry::Register<PrefabLoader>("PrefabLoader")
      .Field("objName", &PrefabLoader::objName)
      .Field("loadType", &PrefabLoader::loadType)
      .Field("_prefabPath", &PrefabLoader::_prefabPath);
}

}  // namespace qv
