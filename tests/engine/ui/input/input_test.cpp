/*
 * Feeds pointer, touch, key, text and wheel events into the engine's input and checks what the
 * static queries report after a frame has run. An event method only queues, so a test calls it,
 * runs Frames and then reads the state. The same queue is filled from text scripts, either parsed
 * in memory to check the problem list or read from a file and replayed against the frame counter.
 */
#include "engine/ui/input/input.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

#include "engine/ui/input/input_script.h"
#include "support/engine_test.h"

namespace {

using engine::Input;
using engine::InputEvent;
using engine::KeyCode;
using engine::TouchPhase;
using engine::Vector2;

class InputTest : public qvtest::EngineTest {
 protected:
  Input& input() { return Input::instance(); }
  // What the mouse button reads in the current frame: "d" down, "h" held, "u" up.
  static std::string Button() {
    // The letters are added in a fixed order, so a frame in which the press lands reads "dh", a
    // later held frame "h", the release frame "u" and an idle one "-".
    std::string s;
    if (Input::GetMouseButtonDown(0)) s += "d";
    if (Input::GetMouseButton(0)) s += "h";
    if (Input::GetMouseButtonUp(0)) s += "u";
    return s.empty() ? "-" : s;
  }
};

// Every transition is seen in exactly one frame, also when a press and its release are queued
// for the same frame: the release then takes effect in the next one.
TEST_F(InputTest, PressesAndReleasesAreSeenInTheFrameTheyTakeEffect) {
  input().PointerDown({10, 20});
  EXPECT_EQ(Button(), "-");  // not before its frame
  std::string frames;
  // The release is queued after frame 0 has been read, so frame 1 shows "u" without "h" and frame
  // 2 is idle again.
  for (int i = 0; i < 3; ++i) {
    Frames();
    frames += Button() + " ";
    if (i == 0) input().PointerUp({30, 40});
  }
  EXPECT_EQ(frames, "dh u - ");
  // The release carries its own position, so the mouse ends at its point without a separate move.
  EXPECT_EQ(Input::mousePosition(), (Vector2{30, 40}));

  // Press and first move land in one frame. The release must wait because the press has just taken
  // effect, and the move to (4, 4) may not overtake it.
  input().PointerDown({1, 1});
  input().PointerMove({2, 2});
  input().PointerUp({3, 3});
  input().PointerMove({4, 4});
  // The key press is queued behind the waiting mouse release yet still lands in the first frame: a
  // key waits only for its own earlier transition. Its release then comes one frame later.
  input().KeyDown(KeyCode::Escape);
  input().KeyUp(KeyCode::Escape);
  Frames();
  EXPECT_EQ(Button(), "dh");
  EXPECT_EQ(Input::mousePosition(), (Vector2{2, 2}));  // the last move waits behind the release
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
  Frames();
  EXPECT_EQ(Button(), "u");
  EXPECT_EQ(Input::mousePosition(), (Vector2{4, 4}));
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  EXPECT_EQ(input().pendingCount(), 0);
}

TEST_F(InputTest, TouchesKeepTheirOrderAndTheFirstDrivesTheMouse) {
  input().TouchDown(3, {100, 100});
  Frames();
  // Finger 1 goes down after finger 3, so the list order below comes from when touches began and
  // not from their ids.
  input().TouchDown(1, {200, 50});
  input().TouchMove(3, {110, 90});
  Frames();
  ASSERT_EQ(Input::touchCount(), 2);
  const engine::Touch first = Input::GetTouch(0), second = Input::GetTouch(1);
  EXPECT_EQ(first.fingerId, 3);
  EXPECT_EQ(first.phase, TouchPhase::Moved);
  // The delta is the movement since the previous frame: (110, 90) - (100, 100) = (10, -10).
  EXPECT_EQ(first.deltaPosition, (Vector2{10, -10}));
  EXPECT_EQ(second.fingerId, 1);
  EXPECT_EQ(second.phase, TouchPhase::Began);
  EXPECT_TRUE(Input::GetMouseButton(0));
  EXPECT_EQ(Input::mousePosition(), (Vector2{110, 90}));

  input().TouchUp(3, {120, 80});
  Frames();
  // An ended touch stays in the list for the frame in which it ended, so a reader can see the
  // phase. It is gone one frame later, when the count drops to 1.
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // Finger 1 began in the previous frame and has not moved since, so its phase goes from Began to
  // Stationary.
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Stationary);
  EXPECT_TRUE(Input::GetMouseButtonUp(0));
  Frames();
  EXPECT_EQ(Input::touchCount(), 1);
  EXPECT_FALSE(Input::GetMouseButton(0));     // the second finger does not take the mouse over
  EXPECT_EQ(Input::GetTouch(5).fingerId, 0);  // outside the list: a default touch
}

TEST_F(InputTest, TextAndTheWheelCountForOneFrame) {
  input().Type("ab");
  input().Type("c");
  // Wheel steps within a frame add up, (0, 2) + (1, 1) = (1, 3), just as typed text is joined in
  // the order of the calls.
  input().Scroll({0, 2});
  input().Scroll({1, 1});
  Frames();
  EXPECT_EQ(Input::inputString(), "abc");
  EXPECT_EQ(Input::mouseScrollDelta(), (Vector2{1, 3}));
  // A frame without new events empties both values instead of repeating them.
  Frames();
  EXPECT_EQ(Input::inputString(), "");
  EXPECT_EQ(Input::mouseScrollDelta(), (Vector2{0, 0}));
}

TEST_F(InputTest, EventsOutsideTheirRangeAreRefusedAndOffScreenPositionsKept) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  const float inf = std::numeric_limits<float>::infinity();
  EXPECT_FALSE(input().PointerDown({nan, 0}));
  EXPECT_FALSE(input().PointerMove({0, inf}));
  // Buttons run from 0 to 6 and fingers from 0 to 9, so 7, 10 and -1 lie just outside.
  EXPECT_FALSE(input().PointerDown({0, 0}, 7));
  EXPECT_FALSE(input().TouchDown(10, {0, 0}));
  EXPECT_FALSE(input().TouchDown(-1, {0, 0}));
  EXPECT_FALSE(input().KeyDown(KeyCode::None));
  EXPECT_FALSE(input().Scroll({nan, 1}));
  // A refused event returns false and leaves nothing in the queue. The seven calls above leave
  // seven log lines.
  EXPECT_EQ(input().pendingCount(), 0);
  EXPECT_EQ(log_.Count("input: "), 7);
  EXPECT_TRUE(log_.Contains("input: pointer down refused: its position is not finite"));

  EXPECT_TRUE(input().PointerDown({-500, 99999}));
  Frames();
  EXPECT_EQ(Input::mousePosition(), (Vector2{-500, 99999}));
  EXPECT_TRUE(Input::GetMouseButtonDown(0));
}

TEST_F(InputTest, AScriptReportsEachMalformedLineByNumberAndKeepsTheRest) {
  const engine::InputScript script = engine::ParseInputScript(
      "# a drag\n"
      "2 down 10 20\n"
      "\n"
      "3 move 15 25\n"
      "x down 1 1\n"
      "4 down nan 1\n"
      "4 wiggle\n"
      "5 up 15 25 9\n"
      "5 up 15 25\n"
      "6 key Escape\r\n"
      "7 touch-down 11 1 1\n"
      "7 key-down NoSuchKey\n"
      "8 text hello world\n"
      "9 scroll 0 -3\n"
      "0 move 1 1\n"
      "10 move 1 2 3\n",
      "demo.input");
  // For "5 up 15 25 9" the fifth word is read as a mouse button, so the complaint is about its
  // range and not about too many words.
  EXPECT_THAT(
      script.problems,
      ::testing::ElementsAre("demo.input:5: the frame must be a whole number of 1 or more; the line is left out",
                             "demo.input:6: \"down\" needs a position X Y of finite numbers; the line is left out",
                             "demo.input:7: unknown event kind \"wiggle\"; the line is left out",
                             "demo.input:8: the mouse button must be 0 to 6; the line is left out",
                             "demo.input:11: \"touch-down\" needs a finger (0 to 9) and a position X Y of finite "
                             "numbers; the line is left out",
                             "demo.input:12: \"key-down\" needs one key name or code; the line is left out",
                             "demo.input:15: the frame must be a whole number of 1 or more; the line is left out",
                             "demo.input:16: too many words for \"move\"; the line is left out"));
  // Six lines are good, but "key" yields two events, which makes seven. The indexing below relies
  // on this count.
  ASSERT_EQ(script.events.size(), 7u);
  EXPECT_EQ(script.events[3].kind, InputEvent::Kind::KeyDown);
  EXPECT_EQ(script.events[3].id, static_cast<int>(KeyCode::Escape));
  EXPECT_EQ(script.events[4].kind, InputEvent::Kind::KeyUp);
  // "6 key Escape" becomes a press in frame 6 and a release in frame 7, so a script can tap a key
  // with one line.
  EXPECT_EQ(script.events[4].frame, 7);
  // The rest of the line is taken as the text, inner space included.
  EXPECT_EQ(script.events[5].text, "hello world");
  EXPECT_EQ(script.events[6].position, (Vector2{0, -3}));
}

TEST_F(InputTest, AScriptFileReplaysFrameByFrame) {
  const auto path = temp_ / "drag.input";
  qvtest::WriteFile(path, "3 down 5 5\n4 move 6 6\n6 up 7 7\nbad line\n");
  // The result is the number of events queued. The bad fourth line is logged under the file's path
  // and does not stop the other three.
  EXPECT_EQ(engine::QueueInputScript(input(), path.string()), 3);
  EXPECT_TRUE(log_.Contains(path.string() + ":4: the frame must be"));
  std::string seen;
  for (int i = 0; i < 6; ++i) {
    Frames();
    seen += std::to_string(engine().frameCount()) + Button() + " ";
  }
  // Events land in the frame they name: the press shows in frame 3, the move in frame 4 leaves the
  // button held, and frame 5 has no event and stays held.
  EXPECT_EQ(seen, "1- 2- 3dh 4h 5h 6u ");
  // -1 sets an unreadable file apart from a script that queues no events, and the failure is
  // logged as well.
  EXPECT_EQ(engine::QueueInputScript(input(), (temp_ / "missing.input").string()), -1);
  EXPECT_TRUE(log_.Contains("cannot be read"));
}

}  // namespace
