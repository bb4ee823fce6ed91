/*
 * Reads the scene list of a content folder in one pass: load the text, parse it, then check and
 * convert the entries in order. The result keeps the array order, because a scene's position is
 * its build index. Each failed check leaves through one helper that logs the reason and returns an
 * empty list.
 */
#include "engine/core/build_scene_list.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>

#include "engine/core/log.h"

namespace engine {

std::vector<BuildScene> ReadBuildSceneList(const std::filesystem::path& contentFolder) {
  const std::filesystem::path file = contentFolder / "scenes.json";
  auto refuse = [&](const std::string& why) {
    Debug::LogError("scene list " + file.string() + " refused: " + why);
    return std::vector<BuildScene>();
  };
  std::ifstream in(file, std::ios::binary);
  if (!in) return refuse("cannot be read");
  std::stringstream text;
  text << in.rdbuf();
  // With exceptions off, malformed text yields a discarded value, which is not an array, so the
  // next check reports it too.
  const nlohmann::json list = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  if (!list.is_array()) return refuse("not a JSON array");
  std::vector<BuildScene> scenes;
  scenes.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    const nlohmann::json& entry = list[i];
    const std::string where = "entry " + std::to_string(i);
    if (!entry.is_object()) return refuse(where + " is not a JSON object");
    const auto name = entry.find("name");
    const auto path = entry.find("path");
    // The end test must come first, since a missing key gives an iterator that cannot be
    // dereferenced.
    if (name == entry.end() || !name->is_string()) return refuse(where + " has no text \"name\"");
    if (path == entry.end() || !path->is_string()) return refuse(where + " has no text \"path\"");
    scenes.push_back({name->get<std::string>(), (contentFolder / path->get<std::string>()).string()});
  }
  return scenes;
}

}  // namespace engine
