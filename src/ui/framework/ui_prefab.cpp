/*
 * Loads a UI template through GameResLoader and instantiates it under a parent, at once or when
 * the loader calls back.
 */
#include "ui/framework/ui_prefab.h"

#include "engine/assets/asset_type.h"
#include "engine/core/engine.h"
#include "engine/core/template.h"
#include "resources/game_res_loader.h"

namespace qv {

engine::GameObject* InitializeUIPrefab(const std::string& path, engine::Transform* parent) {
  auto* templ = GameResLoader::INSTANCE()->LoadRes<engine::Template>(path);
  return templ != nullptr ? engine::Engine::Current().Instantiate(*templ, parent) : nullptr;
}

void InitializeUIPrefabAsync(const std::string& path, engine::Transform* parent,
                             Callback<void(engine::GameObject*)> onLoaded) {
  // Held as a Ref because the parent may be destroyed before the load ends; the callback then
  // drops the result.
  engine::Ref<engine::Transform> under(parent);
  GameResLoader::INSTANCE()->LoadResAsync(
      path, engine::AssetType::Of<engine::Template>(),
      GameResLoader::AssetLoadDoneCallback([under, onLoaded](engine::Object* asset) {
        if (!under) return;
        // A null or non-template asset makes the cast give null, which onLoaded receives as a
        // failed load.
        auto* templ = dynamic_cast<engine::Template*>(asset);
        onLoaded(templ != nullptr ? engine::Engine::Current().Instantiate(*templ, under.get()) : nullptr);
      }));
}

}  // namespace qv
