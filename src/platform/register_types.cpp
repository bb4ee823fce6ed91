/*
 * Registers three component classes with the engine's type registry, each under a text equal to
 * its C++ class name.
 */
#include "platform/register_types.h"

#include "engine/core/reflection.h"
#include "platform/fb_manager.h"
#include "platform/game_quick_sdk.h"
#include "platform/game_sdk.h"

namespace qv {

void RegisterPlatformTypes() {
  engine::TypeRegistry::Register<GameSDK>("GameSDK");
  engine::TypeRegistry::Register<GameQuickSdk>("GameQuickSdk");
  engine::TypeRegistry::Register<FBManager>("FBManager");
}

}  // namespace qv
