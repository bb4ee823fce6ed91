#include "platform/game_sdk.h"

#include "engine/core/engine.h"
#include "engine/core/scene_singleton.h"
#include "platform/android_customer.h"
#include "platform/attribution_sdk.h"

namespace qv {

namespace {

// Whether the attribution SDK was started; kept per engine, never cleared.
struct AttributionState {
  explicit AttributionState(engine::Engine&) {}
  bool _isAppsFlyerInit = false;
};

}  // namespace

GameSDK* GameSDK::INSTANCE() {
  if (GameSDK* live = engine::SceneSingleton<GameSDK>::Live()) return live;
  engine::Engine& e = engine::Engine::Current();
  engine::GameObject* host = e.FindWithTag(kObjectName);
  if (host == nullptr) {
    host = e.CreateGameObject(kObjectName);
    host->set_tag(kObjectName);
  }
  e.DontDestroyOnLoad(host);
  GameSDK* sdk = host->GetOrAddComponent<GameSDK>();
  engine::SceneSingleton<GameSDK>::Set(sdk);
  return sdk;
}

std::string GameSDK::GetDeviceID() {
  return Guarded("GetDeviceID", std::string(), [] { return AndroidCustomer::INSTANCE().GetDeviceID(); });
}

void GameSDK::AppsFlyer_Init(const std::string& devKey, const std::string& appId, const std::string& /*gcmId*/) {
  bool& started = engine::Engine::Current().Module<AttributionState>()._isAppsFlyerInit;
  if (started) return;
  // Marked only once both steps succeeded, so that a failed start may be retried.
  started = Guarded("AppsFlyer_Init", false, [&] {
    AttributionSdk::Init(devKey, appId, INSTANCE()->gameObject()->name());
    AttributionSdk::Start();
    return true;
  });
}

void GameSDK::Firebase_LogLaunch(int32_t /*step*/) {}

void GameSDK::Firebase_LogSDKException(std::string_view /*sdkName*/) {}

}  // namespace qv
