// TextAsset and Resources: raw bytes, read as text or as a byte string. Resources.Load gives a
// built-in resource as a text asset; loading the same name again gives the same asset while it
// lives, so repeated loads do not pile up copies for the rest of the engine's life.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/assets/resources.h"
#include "engine/assets/text_asset.h"
#include "engine/core/engine.h"
#include "engine/luart/lua_class.h"
#include "lua/bindings/engine/engine_bindings.h"

namespace qv {

namespace {

using engine::TextAsset;

// The text assets made from built-in resources, per engine.
struct LoadedTextResources {
  explicit LoadedTextResources(engine::Engine&) {}
  std::unordered_map<std::string, engine::Ref<TextAsset>> byName;
};

TextAsset* Load(std::string_view name) {
  auto& loaded = engine::Engine::Current().Module<LoadedTextResources>().byName;
  std::string key(name);
  if (auto it = loaded.find(key); it != loaded.end() && it->second) return it->second.get();
  std::optional<std::string> bytes = engine::Resources::LoadText(name);
  if (!bytes) return nullptr;
  TextAsset* asset = engine::NewAsset<TextAsset>(key, std::vector<uint8_t>(bytes->begin(), bytes->end()));
  loaded[std::move(key)] = asset;
  return asset;
}

// TextAsset(text): a new, unnamed asset of the current engine.
TextAsset* Create(std::string_view text) {
  return engine::NewAsset<TextAsset>("", std::vector<uint8_t>(text.begin(), text.end()));
}

std::string_view Bytes(TextAsset& self) { return self.text(); }

}  // namespace

void Lua_TextAsset::reg(lua_State* L) {
  engine::LuaClass<TextAsset>(L, "TextAsset")
      .Base<engine::Object>()
      .Constructor<&Create>()
      .Property<&TextAsset::text>("text")
      .Property<&Bytes>("bytes")
      .Property<&TextAsset::dataSize>("dataSize");
}

void Lua_Resources::reg(lua_State* L) { engine::LuaClass<engine::Resources>(L, "Resources").Static<&Load>("Load"); }

}  // namespace qv
