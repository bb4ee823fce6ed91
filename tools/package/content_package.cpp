#include "tools/package/content_package.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "boot/startup/register_types.h"
#include "engine/assets/bundle_format.h"
#include "engine/media/media_assets.h"
#include "tools/content/content_builder.h"
#include "tools/package/content_checks.h"
#include "tools/scriptsign/script_keys.h"
#include "tools/scriptsign/script_signer.h"

namespace qvpackage {

namespace fs = std::filesystem;
using nlohmann::json;

namespace {

constexpr const char* kScriptManifest = "LuaPlugins";
constexpr const char* kScriptRoot = "Assets/LuaPlugins";
constexpr const char* kPluginEnvScript = "Resources/LuaEnv/plugin.txt";
constexpr const char* kSceneList = "scenes.json";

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

// The folder without a trailing separator, absolute, with its links resolved as far as it exists.
fs::path Resolved(const fs::path& folder) {
  fs::path path = fs::weakly_canonical(fs::absolute(folder));
  return path.filename().empty() ? path.parent_path() : path;
}

bool Inside(const fs::path& path, const fs::path& folder) {
  const fs::path relative = path.lexically_relative(folder);
  return !relative.empty() && *relative.begin() != "..";
}

// The output may replace only what is missing, empty or an earlier package, and must not
// overlap the source (it is removed and rebuilt whole).
void CheckOutput(const fs::path& source, const fs::path& out) {
  if (out == source || Inside(out, source) || Inside(source, out))
    throw std::runtime_error("the packaged folder " + out.string() + " and the source folder " + source.string() +
                             " must not contain each other");
  if (fs::exists(out) && !fs::is_empty(out) && !fs::exists(out / kSceneList))
    throw std::runtime_error(out.string() + " is neither empty nor a packaged content folder (it has no " + kSceneList +
                             "); it is not replaced");
}

class Packager {
 public:
  Packager(const fs::path& source, const fs::path& out, const Progress& progress)
      : source_(source), out_(out), progress_(progress) {}

  // Builds one manifest's bundles and records them for the bundle settings.
  void Build(qvcontent::BuildPlan plan) {
    plan.onBundleBuilt = [&](const qvcontent::BuiltBundle& b) {
      packaged_.push_back({{"bundleName", b.name},
                           {"manifestName", plan.manifestName},
                           {"hash", b.hash.ToString()},
                           {"size", static_cast<int64_t>(b.size)},
                           {"isOnlyInPackage", false}});
      if (progress_) progress_(plan.manifestName + "/" + b.name + " " + std::to_string(b.size) + " bytes");
    };
    qvcontent::BuildResult built = qvcontent::BuildContent(plan);
    if (!built.ok) throw std::runtime_error("manifest " + plan.manifestName + ": " + built.error);
  }

  // Every plugin folder becomes one bundle of the script manifest, in name order; every script
  // compiles before it is signed.
  void BuildScripts(const fs::path& stage, const qvsign::ScriptKeys& keys) {
    const fs::path plugins = source_ / "LuaPlugins";
    qvcontent::BuildPlan plan{stage, out_, kScriptManifest, {}, true, {}};
    if (fs::is_directory(plugins)) {
      CheckLuaFolder(plugins);
      qvsign::SignScriptFolder(plugins, stage / kScriptRoot, keys);
      std::vector<std::string> names;
      for (const auto& entry : fs::directory_iterator(plugins))
        if (entry.is_directory()) names.push_back(entry.path().filename().string());
      std::sort(names.begin(), names.end());
      for (const auto& name : names) plan.bundles.push_back({name, std::string(kScriptRoot) + "/" + name, {}});
    }
    Build(std::move(plan));
  }

  // The build's scene list: scene 0 first, each named after its file, each checked.
  void CopyScenes(const json& sceneList) {
    if (!sceneList.is_array()) throw std::runtime_error("content.json: \"scenes\" is not a list of scene files");
    json scenes = json::array();
    for (const auto& entry : sceneList) {
      if (!entry.is_string())
        throw std::runtime_error("content.json: \"scenes\" holds " + entry.dump() + ", not a file");
      const fs::path from = source_ / entry.get<std::string>();
      if (!fs::is_regular_file(from))
        throw std::runtime_error("content.json lists the scene " + entry.get<std::string>() + ", but " + from.string() +
                                 " does not exist");
      const json scene = ReadJson(from);
      CheckScene(from, scene);
      CheckBootPlugins(from, scene, source_ / "LuaPlugins");
      const std::string name = from.stem().string();
      fs::create_directories(out_ / "Scenes");
      fs::copy_file(from, out_ / "Scenes" / (name + ".json"), fs::copy_options::overwrite_existing);
      scenes.push_back({{"name", name}, {"path", "Scenes/" + name + ".json"}});
    }
    WriteJson(out_ / kSceneList, scenes);
  }

  const json& packaged() const { return packaged_; }

 private:
  const fs::path& source_;
  const fs::path& out_;
  const Progress& progress_;
  json packaged_ = json::array();
};

// Built-in sound clips keep what their WAV header says, not their samples (the engine plays no
// sound): Resources/<name>.wav becomes Resources/<name>.audio.json.
void PackBuiltinClips(const fs::path& resources) {
  std::vector<fs::path> clips;
  for (const fs::directory_entry& entry : fs::recursive_directory_iterator(resources))
    if (entry.is_regular_file() && engine::AssetPathKey(entry.path().extension().string()) == ".wav")
      clips.push_back(entry.path());
  for (const fs::path& wav : clips) {
    std::ifstream in(wav, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<uint8_t> payload;
    std::string error;
    if (!in.good() && !in.eof()) throw std::runtime_error("cannot read " + wav.string());
    if (!engine::PackWavClip(bytes, payload, error))
      throw std::runtime_error(fs::relative(wav, resources.parent_path()).generic_string() + ": " + error);
    fs::path packed = wav;
    packed.replace_extension(".audio.json");
    std::ofstream(packed, std::ios::binary)
        .write(reinterpret_cast<const char*>(payload.data()), static_cast<std::streamsize>(payload.size()));
    fs::remove(wav);
  }
}

}  // namespace

PackageResult PackageContent(const fs::path& sourceDir, const fs::path& outDir, const fs::path& keysDir,
                             const Progress& progress) {
  PackageResult result;
  std::error_code ec;
  fs::path building;
  try {
    const fs::path source = Resolved(sourceDir);
    const fs::path out = Resolved(outDir);
    CheckOutput(source, out);
    const json content = ReadJson(source / "content.json");
    if (!fs::is_regular_file(source / kPluginEnvScript))
      throw std::runtime_error("the plugin environment script " + (source / kPluginEnvScript).string() +
                               " does not exist");
    CheckLuaFile(source / kPluginEnvScript, (source / kPluginEnvScript).string());
    // Scenes name component types: the checks need them registered, as the client has them.
    qv::RegisterAllTypes();
    const qvsign::ScriptKeys keys = KeysIn(keysDir);

    // Built beside the output and moved in place at the end, so that files of an earlier
    // package that this one has not do not linger, and a failed build leaves the old one.
    building = out.parent_path() / ("." + out.filename().string() + ".building");
    fs::remove_all(building);
    fs::create_directories(building);
    Packager packager(source, building, progress);
    packager.BuildScripts(building / ".stage", keys);
    fs::remove_all(building / ".stage");
    const json manifests = content.value("manifests", json::object());
    for (const auto& [manifest, bundles] : manifests.items()) {
      qvcontent::BuildPlan plan{source, building, manifest, {}, true, {}};
      for (const auto& [bundle, folder] : bundles.items())
        plan.bundles.push_back({bundle, folder.get<std::string>(), {}});
      packager.Build(std::move(plan));
    }

    // Built-in resources: the source's own, then the two settings assets.
    fs::copy(source / "Resources", building / "Resources", fs::copy_options::recursive);
    PackBuiltinClips(building / "Resources");
    // Files played by path (videos of the streaming-assets folder) go to the package's root,
    // which is the streaming-assets folder of the client.
    if (fs::is_directory(source / "StreamingAssets"))
      fs::copy(source / "StreamingAssets", building, fs::copy_options::recursive);
    json build = content.value("buildSetting", json::object());
    build["luaKey"] = keys.scriptKey;
    build["luaPublicKey"] = keys.publicKey;
    WriteJson(building / "Resources" / "buildSetting.json", build);
    WriteJson(building / "Resources" / "bundleSetting.json", json{{"bundles", packager.packaged()}});
    packager.CopyScenes(content.value("scenes", json::array()));
    result.bundles = static_cast<int>(packager.packaged().size());

    fs::remove_all(out);
    fs::rename(building, out);
    result.ok = true;
  } catch (const std::exception& e) {
    result.error = e.what();
    if (!building.empty()) fs::remove_all(building, ec);
  }
  return result;
}

}  // namespace qvpackage
