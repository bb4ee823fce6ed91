/*
 * Makes GameMeterialCache known to the type registry by name, exposing no fields.
 */
#include "resources/refs/register_types.h"

#include "engine/core/reflection.h"
#include "resources/refs/game_meterial_cache.h"

namespace qv {

void RegisterResourceRefTypes() { engine::TypeRegistry::Register<GameMeterialCache>("GameMeterialCache"); }

}  // namespace qv
