#include "tools/package/content_package.h"

#include <algorithm>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <stdexcept>

#include "tools/content/content_builder.h"
#include "tools/scriptsign/script_keys.h"
#include "tools/scriptsign/script_signer.h"

namespace qvpackage {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kScriptManifest = "LuaPlugins";
constexpr const char* kScriptRoot = "Assets/LuaPlugins";

json ReadJson(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path.string());
  std::stringstream text;
  text << in.rdbuf();
  json doc = json::parse(text.str(), nullptr, false);
  if (doc.is_discarded()) throw std::runtime_error(path.string() + " is not valid JSON");
  return doc;
}

void WriteJson(const fs::path& path, const json& doc) {
  fs::create_directories(path.parent_path());
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << doc.dump(2) << '\n';
  if (!out) throw std::runtime_error("cannot write " + path.string());
}

qvsign::ScriptKeys KeysIn(const fs::path& keysDir) {
  if (!fs::exists(keysDir / qvsign::kPrivateKeyFile)) qvsign::WriteKeyFolder(keysDir, qvsign::GenerateScriptKeys());
  return qvsign::ReadKeyFolder(keysDir);
}

// Builds one manifest's bundles and records them for the bundle settings.
void Build(const qvcontent::BuildPlan& plan, json& packaged, int& count) {
  qvcontent::BuildResult built = qvcontent::BuildContent(plan);
  if (!built.ok) throw std::runtime_error("manifest " + plan.manifestName + ": " + built.error);
  auto record = [&](const qvcontent::BuiltBundle& b) {
    packaged.push_back({{"bundleName", b.name},
                        {"manifestName", plan.manifestName},
                        {"hash", b.hash.ToString()},
                        {"size", static_cast<int64_t>(b.size)},
                        {"isOnlyInPackage", false}});
    ++count;
  };
  for (const auto& b : built.bundles) record(b);
  record(built.manifest);
}

// Every plugin folder becomes one bundle of the script manifest, in name order.
void BuildScripts(const fs::path& sourceDir, const fs::path& stage, const fs::path& outDir,
                  const qvsign::ScriptKeys& keys, json& packaged, int& count) {
  const fs::path plugins = sourceDir / "LuaPlugins";
  qvcontent::BuildPlan plan{stage, outDir, kScriptManifest, {}, true};
  if (fs::is_directory(plugins)) {
    qvsign::SignScriptFolder(plugins, stage / kScriptRoot, keys);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(plugins))
      if (entry.is_directory()) names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    for (const auto& name : names) plan.bundles.push_back({name, std::string(kScriptRoot) + "/" + name, {}});
  }
  Build(plan, packaged, count);
}

}  // namespace

PackageResult PackageContent(const fs::path& sourceDir, const fs::path& outDir, const fs::path& keysDir) {
  PackageResult result;
  const fs::path stage = outDir / ".stage";
  try {
    const json content = ReadJson(sourceDir / "content.json");
    const qvsign::ScriptKeys keys = KeysIn(keysDir);
    fs::create_directories(outDir);
    fs::remove_all(stage);
    json packaged = json::array();

    BuildScripts(sourceDir, stage, outDir, keys, packaged, result.bundles);
    const json manifests = content.value("manifests", json::object());
    for (const auto& [manifest, bundles] : manifests.items()) {
      qvcontent::BuildPlan plan{sourceDir, outDir, manifest, {}, true};
      for (const auto& [bundle, folder] : bundles.items()) plan.bundles.push_back({bundle, folder.get<std::string>(), {}});
      Build(plan, packaged, result.bundles);
    }

    // Built-in resources: the source's own, then the two settings assets.
    const fs::path resources = outDir / "Resources";
    fs::remove_all(resources);
    if (fs::is_directory(sourceDir / "Resources"))
      fs::copy(sourceDir / "Resources", resources, fs::copy_options::recursive);
    json build = content.value("buildSetting", json::object());
    build["luaKey"] = keys.scriptKey;
    build["luaPublicKey"] = keys.publicKey;
    WriteJson(resources / "buildSetting.json", build);
    WriteJson(resources / "bundleSetting.json", json{{"bundles", packaged}});

    // The build's scene list: scene 0 first, each named after its file.
    json scenes = json::array();
    fs::remove_all(outDir / "Scenes");
    const json sceneList = content.value("scenes", json::array());
    for (const auto& scene : sceneList) {
      const fs::path from = sourceDir / scene.get<std::string>();
      const std::string name = from.stem().string();
      fs::create_directories(outDir / "Scenes");
      fs::copy_file(from, outDir / "Scenes" / (name + ".json"), fs::copy_options::overwrite_existing);
      scenes.push_back({{"name", name}, {"path", "Scenes/" + name + ".json"}});
    }
    WriteJson(outDir / "scenes.json", scenes);
    fs::remove_all(stage);
    result.ok = true;
  } catch (const std::exception& e) {
    result.error = e.what();
    std::error_code ec;
    fs::remove_all(stage, ec);
  }
  return result;
}

}  // namespace qvpackage
