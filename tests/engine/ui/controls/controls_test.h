// The controls suites' scene: a 200 x 200 overlay canvas with an event system, the pointer
// starting away from it, and builders of controls with the rectangles they drive.
#pragma once

#include <string>

#include "engine/ui/controls/scrollbar.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/images/image.h"
#include "engine/ui/pointer_test.h"

namespace uitest {

class ControlsTest : public PointerTest {
 protected:
  ControlsTest() {
    MakeEventSystem();
    canvas_ = MakeRootCanvas("Canvas");
    engine().mutable_app().screenWidth = 200;
    engine().mutable_app().screenHeight = 200;
    engine::Input::instance().PointerMove({-50, -50});
    Frames();
  }
  // A rectangle that fills `parent`.
  engine::RectTransform* Area(const std::string& name, engine::Transform* parent) {
    engine::RectTransform* r = MakeRect(name, parent, {0, 0});
    r->set_anchorMin({0, 0});
    r->set_anchorMax({1, 1});
    r->set_sizeDelta({0, 0});
    return r;
  }
  // A slider of 100 x 20 centred on the screen point (100, 100): its background takes the
  // pointer, the fill and a handle of no width of their own sit in areas as large as it.
  engine::Slider* MakeSlider() {
    engine::Image* background = Make<engine::Image>("Slider", canvas_->transform(), {100, 20});
    auto* slider = background->gameObject()->AddComponent<engine::Slider>();
    engine::RectTransform* fill = Area("Fill", Area("Fill Area", background->transform()));
    fill->gameObject()->AddComponent<engine::Image>()->set_raycastTarget(false);
    engine::RectTransform* handle = Area("Handle", Area("Handle Slide Area", background->transform()));
    slider->set_fillRect(fill);
    slider->set_handleRect(handle);
    return slider;
  }
  // A scrollbar of 100 x 20 centred on the screen point (100, 100), its handle in an area as
  // large as it.
  engine::Scrollbar* MakeScrollbar() {
    engine::Image* background = Make<engine::Image>("Scrollbar", canvas_->transform(), {100, 20});
    auto* bar = background->gameObject()->AddComponent<engine::Scrollbar>();
    engine::RectTransform* handle = Area("Handle", Area("Sliding Area", background->transform()));
    handle->gameObject()->AddComponent<engine::Image>();
    bar->set_handleRect(handle);
    return bar;
  }

  engine::Canvas* canvas_;
};

}  // namespace uitest
