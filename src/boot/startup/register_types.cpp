/*
 * Fills the engine's type registry and installs the hooks in one fixed sequence: engine UI and
 * skeletons first, then services, platform, resources, Lua, media, designer and UI, with the boot
 * types last. The other layers bring functions of their own for this; only the two boot components
 * are registered here.
 */
#include "boot/startup/register_types.h"

#include "anim/spine/register_types.h"
#include "boot/startup/game_boot.h"
#include "boot/startup/pre_loader.h"
#include "designer/register_types.h"
#include "engine/core/reflection.h"
#include "engine/skeleton/skeleton_setup.h"
#include "engine/ui/setup/engine_ui.h"
#include "lua/components/register_types.h"
#include "lua/lua_hooks.h"
#include "lua/register_types.h"
#include "media/media_hooks.h"
#include "platform/platform_hooks.h"
#include "platform/register_types.h"
#include "resources/downloads/register_download_types.h"
#include "resources/pools/register_types.h"
#include "resources/prefab/register_types.h"
#include "resources/refs/register_types.h"
#include "resources/register_types.h"
#include "services/register_types.h"
#include "ui/effects/register_types.h"
#include "ui/framework/register_behaviour_types.h"
#include "ui/framework/register_types.h"
#include "ui/lists/register_types.h"
#include "ui/widgets/register_types.h"

namespace qv {

namespace {

void RegisterBootTypes() {
  // The strings are the names scenes use, so they must stay as they are even if the C++ type or
  // member is renamed.
  engine::TypeRegistry::Register<PreLoader>("PreLoader").Field("nextLoadScene", &PreLoader::nextLoadScene);
  // Boot walks bootManifests in stored order and OnBootDone launches bootLuaPlugin, so these two
  // fields decide what a boot loads and starts.
  engine::TypeRegistry::Register<GameBoot>("GameBoot")
      .Field("bootManifests", &GameBoot::bootManifests)
      .Field("bootLuaPlugin", &GameBoot::bootLuaPlugin);
}

}  // namespace

// Keeps no record of having run: a second call would repeat every registration and installation.
void RegisterAllTypes() {
  engine::SetUpEngineUI();
  engine::SetUpSkeletons();
  RegisterServiceTypes();
  InstallPlatformHooks();
  RegisterPlatformTypes();
  RegisterResourceTypes();
  RegisterResourceDownloadTypes();
  RegisterResourceRefTypes();
  RegisterPoolTypes();
  RegisterPrefabTypes();
  RegisterLuaTypes();
  RegisterLuaComponentTypes();
  InstallLuaHooks();
  InstallMediaHooks();
  RegisterMediaTypes();
  RegisterDesignerTypes();
  RegisterSpineTypes();
  RegisterUIEffectTypes();
  RegisterUIFrameworkTypes();
  RegisterWidgetTypes();
  RegisterListTypes();
  RegisterUIBehaviourTypes();
  RegisterBootTypes();
}

}  // namespace qv
