// The facade from scripts against the same calls made directly in C++: SetText, SetImage (a
// sprite already loaded) and GetChild on each of 1,000 list items, one pass a frame. The two
// sides of each call run in turns inside one benchmark (qvbench::Alternate); each reports its
// median microseconds per frame and its share of a 16.7 ms frame, and the ratio script/C++ is
// the binding's weight.
#include <benchmark/benchmark.h>

#include <functional>
#include <lua.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/assets/texture2d.h"
#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "engine/luart/lua_environment.h"
#include "engine/luart/lua_stack.h"
#include "engine/ui/images/image.h"
#include "engine/ui/rect/rect_transform.h"
#include "engine/ui/text/component/text.h"
#include "lua/bindings/engine/engine_bindings.h"
#include "lua/bindings/ui/ui_bindings.h"
#include "resources/game_res_loader.h"
#include "support/alternating.h"
#include "support/temp_engine.h"
#include "tools/content/asset_sources.h"
#include "tools/content/content_builder.h"
#include "ui/widgets/go_utils.h"

namespace {

constexpr int kItems = 1000;
constexpr int64_t kFramesPerTurn = 5;
constexpr double kFrameUs = 16'700;

// 1,000 items, each with a text and a child "Icon" with an image, in the script tables `items`
// and `icons`; the sprite "ui/icon.png" is loaded from a packaged bundle, so SetImage finds it
// at once.
class ListFixture {
 public:
  ListFixture() : temp_("goutils") {
    LoadIcon();
    engine::LuaEnvironmentOptions luaOptions;
    luaOptions.registrars = {&qv::Lua_Object::reg, &qv::Lua_Component::reg, &qv::Lua_Behaviour::reg,
                             &qv::Lua_GameObject::reg, &qv::Lua_GOUtils::reg};
    env_ = std::make_unique<engine::LuaEnvironment>();
    env_->Init(nullptr, nullptr, std::move(luaOptions));
    for (int i = 0; i < 100 && !env_->inited(); ++i) temp_.engine().Step();
    lua_State* L = env_->L();
    lua_newtable(L);
    for (int i = 0; i < kItems; ++i) {
      engine::GameObject* item = engine::GameObject::Create("Item");
      item->AddComponent<engine::RectTransform>();
      item->AddComponent<engine::Text>();
      engine::GameObject* icon = engine::GameObject::Create("Icon", item->transform());
      icon->AddComponent<engine::RectTransform>();
      icon->AddComponent<engine::Image>();
      items.push_back(item);
      icons.push_back(icon);
      engine::LuaPush(L, item);
      lua_rawseti(L, -2, i + 1);
    }
    lua_setglobal(L, "items");
    ok =
        Run("icons = {} for i = 1, #items do icons[i] = GOUtils.GetChild(items[i], 'Icon', false) end "
            "function setText() for i = 1, #items do GOUtils.SetText(items[i], '42') end end "
            "function setImage() for i = 1, #icons do GOUtils.SetImage(icons[i], 'ui/icon', '', '', false) end end "
            "function getChild() local n = 0 for i = 1, #items do "
            "if GOUtils.GetChild(items[i], 'Icon', false) then n = n + 1 end end return n end");
  }

  // Calls the script's global function `name` once; false on a script error.
  bool CallScript(const char* name) {
    lua_getglobal(env_->L(), name);
    return env_->Call(0, 0);
  }
  bool Run(const char* code) { return luaL_dostring(env_->L(), code) == LUA_OK; }
  bool SpriteLoaded() const { return icons.front()->GetComponent<engine::Image>()->sprite() != nullptr; }

  std::vector<engine::GameObject*> items;
  std::vector<engine::GameObject*> icons;
  bool ok = false;

 private:
  void LoadIcon() {
    engine::Texture2D texture("icon", 8, 8);
    const std::vector<uint8_t> png = texture.EncodeToPNG();
    std::vector<engine::BundleAssetSource> assets;
    assets.push_back(qvcontent::MakeAsset("Assets/Game/ui/icon.png", png));
    const std::string hash = qvcontent::ContentHash(assets).ToString();
    const std::vector<uint8_t> built = qvcontent::BuildBundle("icons", std::move(assets), true);
    temp_.SaveStreaming("icons", built);
    bool loaded = false;
    qv::GameResLoader::INSTANCE()->LoadAssetBundle("icons", "Main", hash, {}, true, [&](bool ok) { loaded = ok; });
    for (int i = 0; i < 100 && !loaded; ++i) temp_.engine().Step();
  }

  qvbench::TempEngine temp_;
  std::unique_ptr<engine::LuaEnvironment> env_;  // goes before the engine it runs on
};

// The two sides of one call in turns; counters in microseconds per frame of 1,000 items.
void Compare(benchmark::State& state, ListFixture& f, const char* script, const std::function<void()>& direct) {
  if (!f.ok) return state.SkipWithError("the script did not load");
  bool failed = false;
  qvbench::Alternate(state,
                     {{"lua",
                       [&](int64_t frames) {
                         for (int64_t i = 0; i < frames; ++i) failed |= !f.CallScript(script);
                       }},
                      {"cpp",
                       [&](int64_t frames) {
                         for (int64_t i = 0; i < frames; ++i) direct();
                       }}},
                     kFramesPerTurn);
  if (failed) return state.SkipWithError("a script call failed");
  for (const char* side : {"lua", "cpp"}) {
    const double us = state.counters[std::string(side) + "_ns"] / 1000;
    state.counters[std::string(side) + "_us_per_frame"] = us;
    state.counters[std::string(side) + "_frame_%"] = 100 * us / kFrameUs;
  }
  state.counters["items"] = kItems;
}

void BM_SetText(benchmark::State& state) {
  ListFixture f;
  const std::string text = "42";
  Compare(state, f, "setText", [&] {
    for (engine::GameObject* item : f.items) qv::GOUtils::SetText(item, text);
  });
}
BENCHMARK(BM_SetText)->Unit(benchmark::kMillisecond);

void BM_SetImageCached(benchmark::State& state) {
  ListFixture f;
  const std::string path = "ui/icon", none;
  if (!f.CallScript("setImage") || !f.SpriteLoaded()) return state.SkipWithError("the sprite is not cached");
  Compare(state, f, "setImage", [&] {
    for (engine::GameObject* icon : f.icons) qv::GOUtils::SetImage(icon, path, none, none, false);
  });
}
BENCHMARK(BM_SetImageCached)->Unit(benchmark::kMillisecond);

void BM_GetChild(benchmark::State& state) {
  ListFixture f;
  const std::string name = "Icon";
  Compare(state, f, "getChild", [&] {
    int found = 0;
    for (engine::GameObject* item : f.items) found += qv::GOUtils::GetChild(item, name, false) != nullptr;
    benchmark::DoNotOptimize(found);
  });
}
BENCHMARK(BM_GetChild)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return qvbench::RunWithSummary(argc, argv, [](qvbench::RatioReporter& reporter) {
    reporter.Summarise("BM_SetText", "SetText on 1,000 items: from Lua %.2fx the direct C++ calls");
    reporter.Summarise("BM_SetImageCached",
                       "SetImage (cached sprite) on 1,000 items: from Lua %.2fx the direct C++ calls");
    reporter.Summarise("BM_GetChild", "GetChild on 1,000 items: from Lua %.2fx the direct C++ calls");
  });
}
