// The event-system suite's scene: on a 200 x 200 overlay canvas, a full-size background and a
// scroll-like drag target holding a button (x 20-80, y 30-70); recorders note what each object
// receives.
#pragma once

#include <map>
#include <string>

#include "engine/ui/canvas/canvas_raycast_filter.h"
#include "engine/ui/eventsystem/event_data.h"
#include "engine/ui/eventsystem/event_interfaces.h"
#include "engine/ui/eventsystem/event_trigger.h"
#include "engine/ui/images/image.h"
#include "engine/ui/pointer_test.h"

namespace uitest {

using Traces = std::map<std::string, std::string>;

// Appends one word to the trace of the component's object. Traces are keyed by object name, so
// objects that share a name share a trace, and the words stand in order of arrival.
inline void Note(Traces* traces, engine::Component& c, const char* what) {
  std::string& t = (*traces)[c.gameObject()->name()];
  // The first word goes in bare and later ones after a space: down, up and click give "down up
  // click".
  t += t.empty() ? what : std::string(" ") + what;
}

// Pointer and selection events.
class Recorder : public engine::Behaviour,
                 public engine::IPointerEnterHandler,
                 public engine::IPointerExitHandler,
                 public engine::IPointerDownHandler,
                 public engine::IPointerUpHandler,
                 public engine::IPointerClickHandler,
                 public engine::ISelectHandler,
                 public engine::IDeselectHandler,
                 public engine::ISubmitHandler,
                 public engine::ICancelHandler,
                 public engine::IMoveHandler {
 public:
  // Null until Record sets it. The handlers hand it to Note, which dereferences it, so it must be
  // set before an event arrives.
  Traces* traces = nullptr;
  void OnPointerEnter(engine::PointerEventData&) override { Note(traces, *this, "enter"); }
  void OnPointerExit(engine::PointerEventData&) override { Note(traces, *this, "exit"); }
  void OnPointerDown(engine::PointerEventData&) override { Note(traces, *this, "down"); }
  void OnPointerUp(engine::PointerEventData&) override { Note(traces, *this, "up"); }
  void OnPointerClick(engine::PointerEventData&) override { Note(traces, *this, "click"); }
  void OnSelect(engine::BaseEventData&) override { Note(traces, *this, "select"); }
  void OnDeselect(engine::BaseEventData&) override { Note(traces, *this, "deselect"); }
  void OnSubmit(engine::BaseEventData&) override { Note(traces, *this, "submit"); }
  void OnCancel(engine::BaseEventData&) override { Note(traces, *this, "cancel"); }
  // A move is used: no submit follows in its frame.
  void OnMove(engine::AxisEventData& d) override {
    Note(traces, *this, "move");
    d.Use();
  }
};

// Drags.
class DragRecorder : public engine::Behaviour,
                     public engine::IBeginDragHandler,
                     public engine::IDragHandler,
                     public engine::IEndDragHandler {
 public:
  Traces* traces = nullptr;
  void OnBeginDrag(engine::PointerEventData&) override { Note(traces, *this, "begin"); }
  void OnDrag(engine::PointerEventData&) override { Note(traces, *this, "drag"); }
  void OnEndDrag(engine::PointerEventData&) override { Note(traces, *this, "end"); }
};

// A raycast filter that lets nothing through.
class RefuseRays : public engine::Behaviour, public engine::ICanvasRaycastFilter {
 public:
  bool IsRaycastLocationValid(engine::Vector2, engine::Camera*) override { return false; }
};

// Call Build before using the pointers below: they are null until then, and a second call replaces
// what they point to.
class EventSystemTest : public PointerTest {
 public:
  engine::EventSystem* system = nullptr;
  engine::Canvas* canvas = nullptr;
  engine::Image* background = nullptr;
  engine::GameObject* scroller = nullptr;
  engine::Image* button = nullptr;

 protected:
  // The scene, made anew (what an earlier call made is destroyed first).
  void Build() {
    // Only the two roots are listed, since the background, scroller and button sit under the
    // canvas. A ref that tests false is skipped.
    for (const engine::Ref<engine::GameObject>& old : made_)
      if (old) engine::DestroyImmediate(old.get());
    // Cleared after the old scene is destroyed, so words noted during its teardown cannot count
    // towards the new scene, which reuses the same names.
    traces_.clear();
    system = MakeEventSystem();
    canvas = MakeRootCanvas("Canvas");
    made_ = {system->gameObject(), canvas->gameObject()};
    // The screen matches the canvas size, which puts the canvas centre at screen (100, 100).
    engine().mutable_app().screenWidth = 200;
    engine().mutable_app().screenHeight = 200;
    background = Make<engine::Image>("Background", canvas->transform(), {200, 200});
    Record(background->gameObject());
    engine::RectTransform* area = MakeRect("Scroller", canvas->transform(), {200, 200});
    scroller = area->gameObject();
    // The button gets no drag handler of its own, so drag words can only appear in its parent's
    // trace.
    scroller->AddComponent<DragRecorder>()->traces = &traces_;
    button = Make<engine::Image>("Button", area, {60, 40});
    // Offset from the parent's centre: 100 - 50 = 50 on both axes, and half of 60 x 40 to either
    // side gives x 20-80, y 30-70.
    button->rectTransform()->set_anchoredPosition({-50, -50});
    Record(button->gameObject());
    // The pointer starts away from the canvas.
    engine::Input::instance().PointerMove({-100, -100});
    // Run while the pointer is outside, so a test's first move onto the scene starts with nothing
    // hovered.
    Frames();
  }
  void Record(engine::GameObject* go) { go->AddComponent<Recorder>()->traces = &traces_; }
  // An object that received nothing gives an empty string, because the lookup inserts an empty
  // entry; a null or destroyed one gives the marker instead.
  std::string Trace(engine::GameObject* go) {
    return go != nullptr && !go->destroyed() ? traces_[go->name()] : "(gone)";
  }
  engine::EventTrigger* Trigger(engine::GameObject* go) { return go->GetOrAddComponent<engine::EventTrigger>(); }
  // The names of what a pointer at `at` hits, best first.
  void ExpectHits(engine::Vector2 at, const std::vector<std::string>& names) {
    // The event data is built by hand and used for the raycast alone; the comparison below covers
    // order and count as well as names.
    engine::PointerEventData data(system);
    data.position = at;
    std::vector<engine::RaycastResult> hits;
    system->RaycastAll(data, hits);
    std::vector<std::string> got;
    for (const auto& h : hits) got.push_back(h.gameObject ? h.gameObject->name() : "?");
    EXPECT_EQ(got, names);
  }

  Traces traces_;
  std::vector<engine::Ref<engine::GameObject>> made_;
};

}  // namespace uitest
