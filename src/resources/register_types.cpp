/*
 * Registers GameResLoader under its own name, together with two folder fields that the registry
 * reaches through member pointers.
 */
#include "resources/register_types.h"

#include "engine/core/reflection.h"
#include "resources/game_res_loader.h"

namespace qv {

void RegisterResourceTypes() {
  engine::TypeRegistry::Register<GameResLoader>("GameResLoader")
      .Field("defaultResFolder", &GameResLoader::defaultResFolder)
      .Field("defaultOutputFolder", &GameResLoader::defaultOutputFolder);
}

}  // namespace qv
