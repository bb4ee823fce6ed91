/*
 * Exercises numeric properties that hold themselves within optional limits and show their value in
 * a text, and a slider limit that reports crossing its range. Both fixtures build their objects
 * inactive, let the test set fields directly, and then activate them, so the components start with
 * the finished configuration. Properties are observed through change listeners and the text, the
 * slider limit through the log messages of its events.
 */
#include "designer/bounded_property.h"

#include <climits>
#include <string>
#include <vector>

#include "designer/designer_events.h"
#include "designer/slider_limit.h"
#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "engine/ui/setup/engine_ui.h"
#include "support/engine_test.h"

namespace {

using qv::UDesign::PropertyFloat;
using qv::UDesign::PropertyInt;
using qv::UDesign::SliderLimit;

class BoundedPropertyTest : public qvtest::EngineTest {
 protected:
  BoundedPropertyTest() { engine::SetUpEngineUI(); }
  template <class T>
  T* WithText(const char* name) {
    // The object stays inactive so that the caller can add listeners and set the start value and
    // limits before the component wakes.
    engine::GameObject* go = engine().CreateGameObject(name);
    go->SetActive(false);
    auto* p = go->AddComponent<T>();
    p->_targetText = go->AddComponent<engine::Text>();
    return p;
  }
};

TEST_F(BoundedPropertyTest, AnIntStaysWithinItsLimitsAndAnnouncesChangesOnce) {
  PropertyInt* p = WithText<PropertyInt>("count");
  std::vector<int> changes;
  p->onValueChanged().AddListener([&](int v) { changes.push_back(v); });
  // Writing the field directly bypasses the setter, so the start value causes no announcement and
  // `changes` later holds just the 10.
  p->_value = 8;
  p->set_enableMax(true);
  p->set_max(10);
  p->gameObject()->SetActive(true);
  Frames(1);
  EXPECT_EQ(p->_targetText->text(), "8") << "the value shows before the first frame";
  // 8 + 5 gives 13, above the maximum of 10; the listener hears the limited value, not the sum.
  p->AddValue(5);
  EXPECT_EQ(p->value(), 10);
  p->AddValue(0);
  EXPECT_EQ(changes, std::vector<int>{10}) << "an equal value announces nothing";
  EXPECT_EQ(p->_targetText->text(), "10");

  // The maximum is tested first: with a maximum below the minimum a high value ends there.
  p->set_enableMin(true);
  p->set_min(20);
  // The sum is above the maximum of 10, so it becomes 10 and is not raised to the minimum of 20
  // afterwards.
  p->AddValue(100);
  EXPECT_EQ(p->value(), 10);
  p->set_enableMin(false);
  p->set_enableMax(false);
  // Both limits are off here, so what holds the next sum is the range of the type: INT_MAX - 1
  // plus 5 would overflow an int.
  p->set_value(INT_MAX - 1);
  p->AddValue(5);
  EXPECT_EQ(p->value(), INT_MAX) << "a sum past the int range holds at its end";
}

TEST_F(BoundedPropertyTest, AFloatShowsThroughItsPattern) {
  PropertyFloat* p = WithText<PropertyFloat>("speed");
  std::vector<float> changes;
  p->onValueChanged().AddListener([&](float v) { changes.push_back(v); });
  p->gameObject()->SetActive(true);
  Frames(1);
  // The pattern pads to two digits before the point and rounds to two after it: 0 shows as 00.00,
  // 3.5 as 03.50, and 123.456 as 123.46 with its extra digit kept. The stored value is not
  // rounded.
  EXPECT_EQ(p->_targetText->text(), "00.00");
  p->set_value(3.5f);
  EXPECT_EQ(p->_targetText->text(), "03.50");
  p->set_value(123.456f);
  EXPECT_EQ(p->_targetText->text(), "123.46");
  p->set_enableMin(true);
  p->set_min(1);
  // 123.456 - 500 is about -376.5, below the minimum, so the value becomes 1 and that is what the
  // listener gets.
  p->AddValue(-500);
  EXPECT_EQ(p->value(), 1);
  EXPECT_EQ(changes, (std::vector<float>{3.5f, 123.456f, 1}));
}

// The limit's table has no entries here: every event it raises logs "Can not find event by
// type = <name>", which is how the tests read the events in order.
class SliderLimitTest : public qvtest::EngineTest {
 protected:
  // The members' initializers have already run, so `go` exists here. The slider starts at 0.5,
  // inside the range 0.2 to 0.8, and the object stays inactive for the test to adjust.
  SliderLimitTest() {
    engine::SetUpEngineUI();
    go->SetActive(false);
    slider = go->AddComponent<engine::Slider>();
    slider->set_value(0.5f);
    limit = go->AddComponent<SliderLimit>();
    limit->_limitMin = 0.2f;
    limit->_limitMax = 0.8f;
  }
  // The events raised since the last call, in order.
  std::string Events() {
    std::string out;
    const std::string prefix = "Can not find event by type = ";
    for (const auto& line : log_.lines()) {
      const size_t at = line.condition.find(prefix);
      if (at != std::string::npos) out += (out.empty() ? "" : ",") + line.condition.substr(at + prefix.size());
    }
    // Clearing makes each call return only new events, but it drops all other log lines too.
    log_.Clear();
    return out;
  }
  engine::GameObject* go = engine().CreateGameObject("slider");
  engine::Slider* slider = nullptr;
  SliderLimit* limit = nullptr;
};

TEST_F(SliderLimitTest, LeavingAndReenteringTheLimitsRaiseOneEventEach) {
  limit->_moveType = SliderLimit::MovementType::Unrestricted;
  go->SetActive(true);
  Frames(1);
  EXPECT_EQ(Events(), "Normal") << "the initial event";
  slider->set_value(0.9f);
  EXPECT_EQ(Events(), "ExceedMax");
  slider->set_value(0.95f);
  EXPECT_EQ(Events(), "") << "still beyond: nothing more";
  EXPECT_FLOAT_EQ(slider->value(), 0.95f) << "unrestricted: the slider is not held";
  slider->set_value(0.7f);
  EXPECT_EQ(Events(), "Normal");
  slider->set_value(0.1f);
  EXPECT_EQ(Events(), "ExceedMin");
  // The slider still stands at 0.1: below the old minimum of 0.2, but within 0.05 to 0.8.
  limit->set_limitMin(0.05f);
  EXPECT_EQ(Events(), "Normal") << "a setter re-validates at once";
  // The same 0.1 is now above the maximum of 0.08, so the state changes again without any slider
  // movement.
  limit->set_limitMax(0.08f);
  EXPECT_EQ(Events(), "ExceedMax");
}

// The movement type is left at its default, which holds the slider. Setting 0.9 ends at 0.8, and
// that write back must not count as a return to the range, or "Normal" would follow "ExceedMax".
TEST_F(SliderLimitTest, ClampHoldsTheSliderAndItsOwnWriteRaisesNothing) {
  std::vector<float> seen;
  slider->onValueChanged().AddListener([&](float v) { seen.push_back(v); });
  go->SetActive(true);
  Frames(1);
  EXPECT_EQ(Events(), "Normal");
  slider->set_value(0.9f);
  EXPECT_FLOAT_EQ(slider->value(), 0.8f);
  EXPECT_EQ(Events(), "ExceedMax") << "once: the clamp's write back is not checked again";
  slider->set_value(0.95f);
  // The limit stays in its exceeded state although the slider itself reads 0.8, so repeated pushes
  // are no new crossing.
  slider->set_value(1.0f);
  EXPECT_FLOAT_EQ(slider->value(), 0.8f);
  EXPECT_EQ(Events(), "") << "pushing on beyond the limit raises nothing more";
  ASSERT_FALSE(seen.empty());
  EXPECT_FLOAT_EQ(seen.back(), 0.8f) << "the slider's other listeners learn the clamped value";
  slider->set_value(0.5f);
  EXPECT_EQ(Events(), "Normal");
}

TEST_F(SliderLimitTest, ASliderStartingBeyondALimitRaisesThatFirst) {
  // Set while the object is inactive, so the limit first sees 0.1 when it starts and reports
  // "ExceedMin" with no "Normal" before it.
  slider->set_value(0.1f);
  go->SetActive(true);
  Frames(1);
  EXPECT_EQ(Events(), "ExceedMin");
  EXPECT_TRUE(limit->_overflow);
  engine::DestroyImmediate(limit);
  slider->set_value(0.9f);
  EXPECT_EQ(Events(), "") << "a destroyed limit no longer listens";
}

}  // namespace
