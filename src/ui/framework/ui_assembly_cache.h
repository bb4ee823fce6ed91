// The UI assembly cache: turns an asset path into a live unit through the two loaders the
// scripts install (the framework never instantiates UI templates itself), remembers each loaded
// unit under its path, names it after its asset file and attaches it to the current UI scene.
// Its component, on the host object "UIManager" that survives scene loads, also runs the show
// routines of every unit. The state is kept per engine. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "services/queue/async_action.h"
#include "services/queue/callback.h"

namespace engine {
class Canvas;
class Transform;
}  // namespace engine

namespace qv {

class UIAssembly;

enum class UIAssemblyLoadMode : int32_t { Direct = 0, Custom = 1 };

class UIAssemblyCache : public engine::Behaviour {
 public:
  // Instantiates the template at the path and returns its root unit, or none.
  using CustomLoaderFn = Callback<UIAssembly*(const std::string&)>;
  // Starts loading the template at the path under the parent (or none) and completes the load
  // operation with the root unit, or with no value on failure; it may complete it at once.
  using AsyncLoaderFn = Callback<void(const std::string&, std::shared_ptr<AsyncAction>, engine::Transform*)>;

  // The live host component, else a new object "UIManager" with one.
  static UIAssemblyCache* INSTANCE();
  // The remembered canvas, else the first active canvas of the loaded scenes (then remembered).
  static engine::Canvas* CurrentCanvas();

  // The unit mapped to the path, or none; a destroyed unit is forgotten. An empty path throws
  // std::invalid_argument "Page name can not be null!".
  static UIAssembly* Get(const std::string& path);
  // The mapped unit, else one made by the synchronous loader (mapped, named after its file and
  // attached), else none. Throws as Get, and std::logic_error when no loader is installed.
  static UIAssembly* Load(const std::string& path);
  // Loads through the asynchronous loader under the current UI scene (or no parent).
  static std::shared_ptr<AsyncAction> LoadAsync(const std::string& path);
  // Loads through the asynchronous loader; the request completes with the unit mapped to the
  // path once its load ends (a UIAssembly*, or no value). Loads of one path that overlap share
  // one loader call. Without a loader or with an empty path the request completes with none.
  static std::shared_ptr<AsyncAction> LoadAsync(const std::string& path, engine::Transform* parent);

  static void set_CustomLoader(CustomLoaderFn loader);
  static void set_AsyncLoader(AsyncLoaderFn loader);
  // The stored mode (Direct until set). It changes nothing: every load goes through the loaders.
  static UIAssemblyLoadMode LoadMode();
  static void set_LoadMode(UIAssemblyLoadMode mode);
  // What the cache actually does: always Custom.
  static UIAssemblyLoadMode ActualLoadMode() { return UIAssemblyLoadMode::Custom; }

  // Maps the path to the unit (throws as Get for an empty path).
  static void AddToCache(const std::string& path, UIAssembly* assembly);
  // The synchronous loader's unit; throws std::logic_error when none is installed.
  static UIAssembly* LoadWithCustom(const std::string& path);
  // Adds the unit to the current UI scene, or puts it under the current canvas.
  static void AttachUIToCurrentScene(UIAssembly* assembly);

  void Awake() override;
  void OnDestroy() override;

 private:
  static engine::Routine LoadRoutine(std::string path, engine::Ref<engine::Transform> parent,
                                     std::shared_ptr<AsyncAction> request, double startTime);
};

}  // namespace qv
