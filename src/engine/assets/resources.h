// Built-in resources: assets packaged with the application, found by name without extension
// ("buildSetting", "LuaEnv/plugin"). A name resolves, first found wins, to a registration made
// through Register (tests and tools), then to the file <streaming assets>/Resources/<name> with
// the extension .json, .txt or .bytes. Data assets read from resources belong to the current
// engine: they live until destroyed (engine::DestroyImmediate) or until the engine goes.
// Main thread only.
#pragma once

#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/core/object.h"

namespace engine {

// A settings-like asset stored as one JSON object. Subclasses map their fields to keys in
// Read/Write and keep a field's default when its key is absent.
class DataAsset : public Object {
 public:
  // Fills the fields from `document`, then runs OnAfterLoad. Throws what Read or the hook
  // throws (nlohmann::json::exception for a value of the wrong type).
  void FromJson(const nlohmann::json& document) {
    Read(document);
    OnAfterLoad();
  }
  // Runs OnBeforeSave, then gives the fields as one JSON object.
  nlohmann::json ToJson();

 protected:
  DataAsset() = default;
  friend class Resources;

  virtual void Read(const nlohmann::json& document) = 0;
  virtual void Write(nlohmann::json& document) const = 0;
  // Notifications around (de)serialisation, for fields derived from the saved ones.
  virtual void OnAfterLoad() {}
  virtual void OnBeforeSave() {}

  // Sets `field` from document[key] when the key is present; keeps the field otherwise.
  template <class T>
  static void ReadField(const nlohmann::json& document, const char* key, T& field) {
    if (auto it = document.find(key); it != document.end()) it->get_to(field);
  }
};

class Resources {
 public:
  // Largest resource file read, so that a damaged package cannot exhaust memory.
  static constexpr size_t kMaxResourceBytes = 64u << 20;

  // The bytes of resource `name`; none when no source has it, when the name is not a relative
  // path inside the resource folder, or when the file cannot be read (the last two are logged).
  static std::optional<std::string> LoadText(std::string_view name);

  // The data asset read from resource `name`: the one already loaded under that name while it
  // is alive, else a new one owned by the current engine. Null when the resource is missing or
  // is not a JSON object of T's shape (logged). A failing after-load hook is logged and the
  // asset is kept, as read.
  template <class T>
  static T* Load(std::string_view name) {
    static_assert(std::is_base_of_v<DataAsset, T>);
    if (auto* loaded = dynamic_cast<T*>(FindLoaded(name))) return loaded;
    auto asset = std::make_unique<T>();
    asset->set_name(std::string(name));
    if (!Fill(*asset, name)) return nullptr;
    return static_cast<T*>(Keep(std::move(asset)));
  }

  // A new data asset with the default values, owned by the current engine.
  template <class T>
  static T* CreateInstance() {
    static_assert(std::is_base_of_v<DataAsset, T>);
    return static_cast<T*>(Keep(std::make_unique<T>()));
  }

  // Makes `bytes` resource `name` of the current engine, before any file of that name.
  static void Register(std::string name, std::string bytes);
  // Forgets every registration of the current engine.
  static void Clear();

 private:
  static DataAsset* FindLoaded(std::string_view name);
  static bool Fill(DataAsset& asset, std::string_view name);
  static DataAsset* Keep(std::unique_ptr<DataAsset> asset);
};

}  // namespace engine
