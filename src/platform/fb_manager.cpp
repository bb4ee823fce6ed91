/*
 * Finds or makes the one manager and keeps its object across scene loads; logout answers its
 * caller, while sharing and inviting drop their arguments.
 */
#include "platform/fb_manager.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_singleton.h"
#include "platform/detail/tagged_instance.h"

namespace qv {

// Kept across scene loads by its own Awake.
FBManager* FBManager::INSTANCE() { return platform_detail::TaggedInstance<FBManager>(kObjectName, false); }

void FBManager::Awake() {
  FBManager* live = engine::SceneSingleton<FBManager>::Live();
  // Neither a null live instance nor this component itself counts as a duplicate. The return below
  // keeps a duplicate's object from being marked to survive scene loads.
  if (live != nullptr && live != this) {
    engine::Debug::Log("Duplicate manager detected. Destroying...");
    engine::Destroy(gameObject());
    return;
  }
  engine::DontDestroyOnLoad(gameObject());
}

void FBManager::CallFBLogout(Action onLogout) {
  if (onLogout) onLogout();
}

void FBManager::ShareLink(const std::string&, const std::string&, const std::string&, const std::string&,
                          Callback<void(bool)>) {}

void FBManager::AppInvite(const std::string&, const std::string&, Callback<void(bool)>) {}

}  // namespace qv
