// Shared helpers of the suites that drive the canvas UI with a pointer: an event system with its
// input module, root canvases with raycasters, and gestures fed through the input, one frame a
// step.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/eventsystem/event_system.h"
#include "engine/ui/eventsystem/graphic_raycaster.h"
#include "engine/ui/eventsystem/standalone_input_module.h"
#include "engine/ui/input/input.h"
#include "engine/ui/ui_test.h"

namespace uitest {

class PointerTest : public UITest {
 protected:
  engine::EventSystem* MakeEventSystem() {
    engine::GameObject* go = engine().CreateGameObject("EventSystem");
    auto* system = go->AddComponent<engine::EventSystem>();
    go->AddComponent<engine::StandaloneInputModule>();
    return system;
  }
  // A root overlay canvas with a raycaster.
  engine::Canvas* MakeRootCanvas(const std::string& name, int sortingOrder = 0) {
    engine::GameObject* go = engine().CreateGameObject(name);
    auto* canvas = go->AddComponent<engine::Canvas>();
    canvas->set_sortingOrder(sortingOrder);
    go->AddComponent<engine::GraphicRaycaster>();
    return canvas;
  }
  // The mouse moves to the first point, presses, moves through the others and is released at
  // the last one; one frame a step, and one more after the release.
  void Gesture(const std::vector<engine::Vector2>& path, double frameSeconds = 1.0 / 60.0) {
    engine::Input& input = engine::Input::instance();
    input.PointerMove(path.front());
    Frames(1, frameSeconds);
    input.PointerDown(path.front());
    Frames(1, frameSeconds);
    for (size_t i = 1; i + 1 < path.size(); ++i) {
      input.PointerMove(path[i]);
      Frames(1, frameSeconds);
    }
    input.PointerUp(path.back());
    Frames(1, frameSeconds);
  }
};

}  // namespace uitest
