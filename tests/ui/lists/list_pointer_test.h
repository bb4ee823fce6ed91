// Shared base of the list suites driven by a pointer: a 400 x 200 screen with an event system,
// one root canvas with a raycaster, and the pointer parked off the screen.
#pragma once

#include "engine/ui/pointer_test.h"

namespace listtest {

class ListPointerTest : public uitest::PointerTest {
 protected:
  ListPointerTest() {
    engine().mutable_app().screenWidth = 400;
    engine().mutable_app().screenHeight = 200;
    MakeEventSystem();
    canvas_ = MakeRootCanvas("Canvas");
    engine::Input::instance().PointerMove({-50, -50});
    Frames();
  }

  engine::Canvas* canvas_ = nullptr;
};

}  // namespace listtest
