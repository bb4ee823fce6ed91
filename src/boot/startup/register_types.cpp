#include "boot/startup/register_types.h"

#include "boot/startup/game_boot.h"
#include "boot/startup/pre_loader.h"
#include "engine/core/reflection.h"

namespace qv {

void RegisterBootTypes() {
  engine::TypeRegistry::Register<PreLoader>("PreLoader").Field("nextLoadScene", &PreLoader::nextLoadScene);
  engine::TypeRegistry::Register<GameBoot>("GameBoot")
      .Field("bootManifests", &GameBoot::bootManifests)
      .Field("bootLuaPlugin", &GameBoot::bootLuaPlugin);
}

}  // namespace qv
