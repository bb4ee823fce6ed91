// What the packager checks in a content source folder, so that a mistake is reported with its
// file (and line) when the content is packaged rather than found when the client boots. Each
// check throws std::runtime_error with a message that names the file at fault. Any thread.
#pragma once

#include <filesystem>
#include <nlohmann/json.hpp>

namespace qvpackage {

// The document of a JSON file. A file that cannot be read, or a syntax error (with its line and
// column), throws.
nlohmann::json ReadJson(const std::filesystem::path& path);

// Every ".lua" file below `folder` compiles as a Lua text chunk.
void CheckLuaFolder(const std::filesystem::path& folder);

// One file compiles as a Lua text chunk; `name` is what the error calls it.
void CheckLuaFile(const std::filesystem::path& file, const std::string& name);

// The scene document `scene` (read from `file`) is well formed and every component type it
// names, through "children" too, is registered with the engine's type registry.
void CheckScene(const std::filesystem::path& file, const nlohmann::json& scene);

// Every boot plugin that a GameBoot component of the scene names ("gamemain" when its field is
// not set) has a main script under `plugins` (the source's LuaPlugins folder).
void CheckBootPlugins(const std::filesystem::path& file, const nlohmann::json& scene,
                      const std::filesystem::path& plugins);

}  // namespace qvpackage
