// The fixture of the UI framework tests: a fresh engine with the game running, a GUID cache and
// a page list naming the page templates A to H, a UI scene "MainUI" using that list, and the two
// loaders the scripts would install: the synchronous one makes a page object at once, the
// asynchronous one keeps its requests until the test completes them.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "resources/refs/asset_guid_cache.h"
#include "services/game_state/game_state.h"
#include "services/queue/async_action.h"
#include "support/engine_test.h"
#include "ui/framework/dynamic_ui_page_collection.h"
#include "ui/framework/ui_assembly_cache.h"
#include "ui/framework/ui_page.h"
#include "ui/framework/ui_scene.h"

namespace uitest {

inline const std::vector<std::string> kPages = {"A", "B", "C", "D", "E", "F", "G", "H", "Block", "Overlay", "Plain"};

// "ui/pages/A.prefab" -> "A".
inline std::string Stem(const std::string& path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  return path.substr(slash + 1, dot - slash - 1);
}

class UIFixture : public qvtest::EngineTest {
 protected:
  struct PendingLoad {
    std::string path;
    std::shared_ptr<qv::AsyncAction> op;
    engine::Ref<engine::Transform> parent;
  };

  UIFixture() {
    qv::GameState::Current().GameRunning = true;
    nlohmann::json caches = nlohmann::json::array();
    nlohmann::json guids = nlohmann::json::array();
    for (const std::string& name : kPages) {
      caches.push_back({{"guid", "guid-" + name}, {"path", "ui/pages/" + name + ".prefab"}});
      guids.push_back("guid-" + name);
    }
    engine::Resources::CreateInstance<qv::AssetGuidCache>()->FromJson({{"_caches", caches}});
    auto* pages = engine::Resources::CreateInstance<qv::DynamicUIPageCollection>();
    pages->FromJson({{"_uiPages", guids}});

    sceneObject_ = engine().CreateGameObject("MainUI");
    sceneObject_->SetActive(false);
    scene_ = sceneObject_->AddComponent<qv::UIScene>();
    scene_->_dynamicLoadPages = {pages};
    scene_->defaultUIPage = "A";
    sceneObject_->SetActive(true);

    qv::UIAssemblyCache::set_CustomLoader([this](const std::string& path) -> qv::UIAssembly* {
      ++syncLoads_;
      return MakePage(Stem(path));
    });
    qv::UIAssemblyCache::set_AsyncLoader(
        [this](const std::string& path, std::shared_ptr<qv::AsyncAction> op, engine::Transform* parent) {
          pending_.push_back({path, std::move(op), parent});
        });
  }

  // A unit object as a template instance would be: active, its root a page ("Plain" is a unit
  // that is no page).
  qv::UIAssembly* MakePage(const std::string& name, engine::Transform* parent = nullptr) {
    if (name == "Plain") return engine().CreateGameObject("instance", parent)->AddComponent<qv::UIAssembly>();
    auto* page = engine().CreateGameObject("instance", parent)->AddComponent<qv::UIPage>();
    if (name == "Block") page->backType = qv::UIPageBackType::NonSupportBlock;
    if (name == "Overlay") page->backType = qv::UIPageBackType::NonSupportNonBlock;
    return page;
  }

  // Completes the oldest asynchronous load with a new page (or with no value).
  void CompleteNextLoad(bool withPage = true) {
    ASSERT_FALSE(pending_.empty());
    PendingLoad load = pending_.front();
    pending_.erase(pending_.begin());
    if (!withPage) {
      load.op->Complete();
      return;
    }
    load.op->Complete(MakePage(Stem(load.path), load.parent.get()));
  }

  bool Shown(const std::string& url) const {
    qv::UIPage* page = scene_->GetPage(url);
    return page != nullptr && page->isActive() && page->gameObject()->activeSelf();
  }

  engine::GameObject* sceneObject_ = nullptr;
  qv::UIScene* scene_ = nullptr;
  int syncLoads_ = 0;
  std::vector<PendingLoad> pending_;
};

}  // namespace uitest
