// GameRes: the scripts' resource facade. A script opens the asset bundles of a manifest as a
// resource group (CrossAssetBundleGroup), loads the group's bundles, and then loads assets from
// every registered group, by full asset path or by bundle key and a path relative to that
// bundle's source folder. Groups are searched in the order they were registered.
//
// The facade is a component on the object "GameResManager", kept across scene loads; the
// routines of the groups run on it. The registry of groups belongs to the engine, not to the
// facade: Destroy() leaves it as it is. Misuse throws std::runtime_error with the message
// scripts see. Main thread only.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/asset_type.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "resources/game_res/cross_asset_bundle_group.h"
#include "resources/game_res_load_mode.h"
#include "services/queue/callback.h"

namespace qv {

class GameRes : public engine::Behaviour {
 public:
  using GroupPtr = std::shared_ptr<CrossAssetBundleGroup>;
  // Receives the group once it is registered.
  using GroupCallback = Callback<void(GroupPtr)>;
  // Receives a loaded asset, or null.
  using AssetCallback = Callback<void(engine::Object*)>;

  // The live facade, else the first one in the loaded scenes, else a new object
  // "GameResManager"; a facade that had to be looked up is kept across scene loads.
  static GameRes* INSTANCE();
  // Destroys the facade's object at once (its routines end with it); the groups stay.
  static void Destroy();

  // Opens `manifestName` as a resource group: sets it up in a routine on the facade, registers
  // it and calls `onDone` (required) with it. Throws "Already Created GameRes : <name>" when
  // the name is registered. A call while the same manifest is still being set up gets the
  // group of that set-up, through its own `onDone`, once it is registered. `varientParttern`
  // lists the preferred variants (empty: none).
  static void CreateAsync(const std::string& manifestName, GroupCallback onDone,
                          std::vector<std::string> varientParttern = {});
  static bool ContainsResGroup(std::string_view manifest);
  // The registered group, or null.
  static GroupPtr GetResGroup(std::string_view manifest);
  // Unloads every bundle of a registered group with its assets and unregisters it.
  static void UnloadResGroup(std::string_view manifest);

  // The asset of `fullPath` (prefixed with defaultResFolder + "/" unless it contains that
  // folder) from the first registered group that holds the path, even when that load gives
  // none; null when no group holds it.
  static engine::Object* Load(std::string_view fullPath, const engine::AssetType& type);
  // As Load, over frames: `onDone` (required) gets the asset, or null at once when no group
  // holds the path.
  static void LoadAsync(std::string_view fullPath, const engine::AssetType& type, AssetCallback onDone);
  // The first asset that is not none among the groups that have the bundle key, in order.
  static engine::Object* Load(std::string_view bundleName, std::string_view relativePath,
                              const engine::AssetType& type);

  // Starts `routine` on the facade and returns its handle.
  static engine::Routine RunCoroutine(engine::Routine routine);

  // Stored on the facade; nothing reads it.
  static void set_loadMode(GameResLoadMode mode);
  static GameResLoadMode actualLoadMode() { return GameResLoadMode::Release; }

  // The folder that full-path loads put in front of paths that do not name it.
  std::string defaultResFolder = "Assets/Game";

  // Loads the built-in resource `assetName` (the engine's generic data asset) in a routine on
  // this object that checks once per frame, the first time within this call, and hands it
  // (or null) to `onLoadDone` when one is given.
  void LoadResourcesAysnc(const std::string& assetName, AssetCallback onLoadDone);

  void Awake() override;
  void OnDestroy() override;

 private:
  // The path a full-path load searches, in a buffer reused by every call.
  std::string_view ResolvePath(std::string_view fullPath);
  engine::Routine LoadResourceOverFrames(std::string assetName, AssetCallback onLoadDone);

  GameResLoadMode _loadMode = GameResLoadMode::None;
  std::string _pathScratch;
};

}  // namespace qv
