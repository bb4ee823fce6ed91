// The start-up component of the first scene: tears down what an earlier run left (the Lua host,
// the resource loader, an earlier start-up component), starts the attribution SDK, reports
// launch step 101 and loads the next scene. It survives that load and is removed when the
// scripts end the start-up (launch step 108). Main thread only.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/scene_singleton.h"
#include "services/queue/callback.h"
#include "services/queue/event_list.h"

namespace qv {

class PreLoader : public engine::Behaviour {
 public:
  // Editor events for designers; the component never raises them.
  EventList preLoadEvent;
  EventList endPreLoadEvent;
  // The scene loaded after start-up.
  std::string nextLoadScene = "Main";

  // Loads nextLoadScene in single mode.
  void OnPreLoad();
  // Runs onLoadEnd when set, then destroys the component's object.
  void OnPreLoadEnd();
  // Stores the callback, reports launch step 108, runs the callback, then destroys the object.
  void EndPreLoad(const Action& onLoadEndDone);

  // Clears the screen to black when the component is created.
  void Awake() override;
  void Start() override;

  // The start-up component of the run in progress (the previous one during a boot restart).
  static PreLoader* lastPreLoader() { return engine::SceneSingleton<PreLoader>::Live(); }

 private:
  Action onLoadEnd;
};

}  // namespace qv
