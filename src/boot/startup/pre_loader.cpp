/*
 * Carries the start-up from the first scene to the point where the scripts end it. Start removes
 * what the previous run left, makes this object survive scene loads and loads the next scene. The
 * object then waits until OnPreLoadEnd or EndPreLoad marks the start-up as ended, runs the
 * callback and destroys it.
 */
#include "boot/startup/pre_loader.h"

#include "boot/settings/game_build_setting.h"
#include "boot/startup/boot_outcome.h"
#include "engine/assets/screen_frame.h"
#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "lua/lua_manager.h"
#include "platform/game_sdk.h"
#include "resources/game_res_loader.h"
#include "services/utils/c_utils.h"

namespace qv {

namespace {
constexpr int kLaunchStepStarted = 101;
constexpr int kLaunchStepEnded = 108;
}  // namespace

void PreLoader::Awake() { engine::GL::Clear(true, true, {0, 0, 0, 1}); }

void PreLoader::Start() {
  // The old object goes first, while the singleton still names it; after Set, lastPreLoader gives
  // this component.
  if (PreLoader* last = lastPreLoader(); last != nullptr && last != this) {
    engine::DestroyImmediate(last->gameObject());
  }
  engine::SceneSingleton<PreLoader>::Set(this);
  LuaManager::Destroy();
  GameResLoader::Destroy();
  CUtils::SystemGC();
  // Must come before OnPreLoad: the single-mode load there would otherwise destroy this object
  // with its scene.
  engine::DontDestroyOnLoad(gameObject());
  GameSDK::AppsFlyer_Init(GameBuildSetting::attributionDevKey(), engine::Application::identifier(),
                          GameBuildSetting::attributionProjectId());
  GameSDK::Firebase_LogLaunch(kLaunchStepStarted);
  OnPreLoad();
}

void PreLoader::OnPreLoad() { engine::Engine::Current().LoadScene(nextLoadScene, engine::LoadSceneMode::Single); }

void PreLoader::OnPreLoadEnd() {
  BootOutcome::Current().startUpEnded = true;
  if (onLoadEnd) onLoadEnd();
  engine::Destroy(gameObject());
}

void PreLoader::EndPreLoad(const Action& onLoadEndDone) {
  onLoadEnd = onLoadEndDone;
  // Set before the callback, so that code run there already finds the start-up ended.
  BootOutcome::Current().startUpEnded = true;
  GameSDK::Firebase_LogLaunch(kLaunchStepEnded);
  if (onLoadEndDone) onLoadEndDone();
  engine::Destroy(gameObject());
}

}  // namespace qv
