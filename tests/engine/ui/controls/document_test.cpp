// Controls built from a scene document, wired by designer calls, driven by the pointer.
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/reflection.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/controls/scroll_rect.h"
#include "engine/ui/controls/slider.h"
#include "engine/ui/controls/toggle.h"
#include "engine/ui/eventsystem/event_trigger.h"
#include "engine/ui/pointer_test.h"

namespace {

// Loads a whole screen from JSON and checks that pointer input ends up in methods named in that
// document. Counter is the receiver: it is registered under its name, the scene loader creates it,
// and the controls' calls find it by id, component and method. Gestures then travel through the
// event system to the button, trigger and slider, and Counter keeps the calls in the order they
// arrive.
class Counter : public engine::Behaviour {
 public:
  std::vector<std::string> calls;
  void Note(const std::string& what) { calls.push_back(what); }
  // Receives the slider's own value, as its call has the mode "event"; std::to_string writes six
  // decimals, so 8 becomes "level 8.000000".
  void Level(float v) { calls.push_back("level " + std::to_string(v)); }
};

using DocumentTest = uitest::PointerTest;

TEST_F(DocumentTest, AScreenFromADocumentAnswersThePointerThroughItsDesignerCalls) {
  // Registration has to come before the load, since the document refers to the type and its
  // methods by name.
  engine::TypeRegistry::Register<Counter>("Counter").Method("Note", &Counter::Note).Method("Level", &Counter::Level);
  // Positions in the document count from the canvas centre, (100, 100) on this screen, so the
  // button is centred on (50, 50) and the slider on (100, 150).
  engine().mutable_app().screenWidth = 200;
  engine().mutable_app().screenHeight = 200;
  engine().LoadSceneFromJson("Screen", R"({"objects": [
    {"name": "EventSystem", "components": [{"type": "EventSystem", "fields": {"pixelDragThreshold": 5}},
                                           {"type": "StandaloneInputModule"}]},
    {"name": "Log", "id": "log", "components": [{"type": "Counter"}]},
    {"name": "Canvas", "components": [{"type": "Canvas"}, {"type": "GraphicRaycaster"}], "children": [
      {"name": "Play", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [60, 40], "anchoredPosition": [-50, -50]}},
        {"type": "Image"},
        {"type": "Button", "fields": {"colors": {"pressedColor": [1, 0, 0, 1], "fadeDuration": 0},
          "onClick": [{"target": {"ref": "log"}, "component": "Counter", "method": "Note", "argument": "play"}]}},
        {"type": "EventTrigger", "fields": {"triggers": [
          {"eventID": 2, "callback": [{"target": {"ref": "log"}, "component": "Counter", "method": "Note", "argument": "down"}]}]}}]},
      {"name": "Volume", "id": "volume", "components": [
        {"type": "RectTransform", "fields": {"sizeDelta": [100, 20], "anchoredPosition": [0, 50]}},
        {"type": "Image"},
        {"type": "Slider", "fields": {"handleRect": {"ref": "handle"}, "maxValue": 10, "wholeNumbers": true,
          "onValueChanged": [{"target": {"ref": "log"}, "component": "Counter", "method": "Level", "mode": "event"}]}}],
       "children": [{"name": "Area", "components": [{"type": "RectTransform", "fields": {"anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]}}],
                     "children": [{"name": "Handle", "id": "handle", "components": [{"type": "RectTransform"}]}]}]}]}]})",
                             engine::LoadSceneMode::Single);
  Counter* log = engine().FindObjectOfType<Counter>();
  ASSERT_NE(log, nullptr);
  // Starts the pointer off the screen, away from both controls.
  engine::Input::instance().PointerMove({-10, -10});
  Frames();
  Gesture({{50, 50}, {50, 50}});      // a click on the button
  // The slider spans x = 50 to 150, so 130 is 80 of its 100 units, which is 8 of the maximum 10.
  Gesture({{130, 150}, {130, 150}});  // a press on the slider at 80%
  // The list must match exactly: the trigger fires on the press, the click on the release, and the
  // slider reports its change once.
  EXPECT_THAT(log->calls, ::testing::ElementsAre("down", "play", "level 8.000000"));
  auto* slider = engine().FindByName("Volume")->GetComponent<engine::Slider>();
  // The slider refers to the handle before the document defines it, so references must also
  // resolve forwards.
  EXPECT_EQ(slider->handleRect()->gameObject()->name(), "Handle");
  EXPECT_EQ(engine().FindByName("Play")->GetComponent<engine::Button>()->colors().pressedColor,
            (engine::Color{1, 0, 0, 1}));
}

}  // namespace
