// The registry of the live UI scenes, keyed by the name of each scene's object, and the keeper of
// the current one: the scene most recently enabled or set active. Static, with its state kept
// per engine. Main thread only.
#pragma once

#include <string>
#include <vector>

namespace qv {

class UIAssembly;
class UIScene;

class UISceneManager {
 public:
  // The current scene; when there is none, every UI scene in memory is registered and the last
  // one found that is active in the hierarchy becomes current. May still be none.
  static UIScene* Current();
  // Maps the scene's object name to it, replacing an earlier scene of that name.
  static void RegisterScene(UIScene* scene);
  // Removes the scene's entry; a newer scene registered under the same name keeps its own.
  static void UnregisterScene(UIScene* scene);
  // Makes the named scene current; throws std::invalid_argument for an unregistered name.
  static void SetActiveScene(const std::string& name);
  // Activates or deactivates the scene that was current before the last change.
  static void SetLastSceneActive(bool isActive = false);
  // The registered scene; throws std::out_of_range for an unregistered name.
  static UIScene* GetScene(const std::string& name);
  // The live registered scenes, in registration order.
  static std::vector<UIScene*> Scenes();
  static void RemoveSceneAssembly(UIAssembly* unit, bool ignoreCurrent = true);
  // The current scene's HidePage, else the first registered scene's that gives true.
  static bool HidePage(const std::string& url, bool popStack = false);
  static bool HideUIAssembly(const std::string& url);
};

}  // namespace qv
