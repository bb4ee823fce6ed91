// Shared fixture of the widget suites: a 200 x 200 overlay canvas with an event system, and
// objects with an image (a ray target) placed on it in screen pixels.
#pragma once

#include <string>
#include <vector>

#include "engine/ui/images/image.h"
#include "engine/ui/pointer_test.h"

namespace widgetstest {

class WidgetsTest : public uitest::PointerTest {
 protected:
  WidgetsTest() {
    engine().mutable_app().screenWidth = 200;
    engine().mutable_app().screenHeight = 200;
    MakeEventSystem();
    canvas_ = MakeRootCanvas("Canvas");
    engine::Input::instance().PointerMove({-50, -50});
    Frames();
  }
  // An object with an image of `size` centred on the screen point `centre`, under `parent`
  // (the canvas when null).
  engine::GameObject* Target(const std::string& name, engine::Vector2 centre, engine::Vector2 size,
                             engine::Transform* parent = nullptr) {
    engine::RectTransform* rt = MakeRect(name, parent != nullptr ? parent : canvas_->transform(), size);
    rt->set_anchoredPosition({centre.x - 100, centre.y - 100});
    rt->gameObject()->AddComponent<engine::Image>();
    return rt->gameObject();
  }
  // Press at `from`, `holdFrames` frames held, a move to `to`, the release there.
  void PressAndRelease(engine::Vector2 from, engine::Vector2 to, int holdFrames = 0) {
    engine::Input& input = engine::Input::instance();
    input.PointerMove(from);
    Frames();
    input.PointerDown(from);
    Frames();
    if (holdFrames > 0) Frames(holdFrames);
    input.PointerMove(to);
    Frames();
    input.PointerUp(to);
    Frames();
  }

  engine::Canvas* canvas_ = nullptr;
};

}  // namespace widgetstest
