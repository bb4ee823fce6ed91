// Input: the pointer, touches and keys as one frame sees them, and the queue that feeds them.
//
// Nothing here reads a device: tests queue events through this API and the client replays an
// input script (input_script.h). An event takes effect at the start of its frame, before any
// component updates, so every reader of a frame sees the same state; "down" and "up" are true
// in the frame the press or release took effect. A press and a release of one button, finger
// or key never fall in one frame: the later one (and what follows it on that pointer or key)
// waits for the next frame, so every transition is seen. The first finger down also drives
// mouse button 0 and the mouse position, so code that reads the mouse follows touches too.
// Positions are screen pixels from the lower-left corner; positions off the screen are kept as
// they are, positions that are not finite are refused. One input per engine. Main thread only.
#pragma once

#include <array>
#include <deque>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/input/key_code.h"

namespace engine {

class Engine;

enum class TouchPhase { Began = 0, Moved = 1, Stationary = 2, Ended = 3, Canceled = 4 };

struct Touch {
  int fingerId = 0;
  Vector2 position;
  // Movement in this frame.
  Vector2 deltaPosition;
  // Seconds since the touch last changed.
  float deltaTime = 0;
  int tapCount = 1;
  TouchPhase phase = TouchPhase::Began;
};

// One change of the input, taking effect at the start of `frame`.
struct InputEvent {
  enum class Kind { PointerDown, PointerMove, PointerUp, TouchDown, TouchMove, TouchUp, KeyDown, KeyUp, Text, Scroll };
  Kind kind = Kind::PointerMove;
  int frame = 0;
  // The mouse button (0-6), the finger (0-9) or the key code.
  int id = 0;
  // Pointer and touch positions; the wheel's movement for Scroll.
  Vector2 position;
  // Typed characters (UTF-8) for Text.
  std::string text;
};

class Input {
 public:
  static constexpr int kMouseButtons = 7;
  static constexpr int kFingers = 10;

  explicit Input(Engine& engine);
  // The input of the current engine.
  static Input& instance();

  // --- the current frame ---------------------------------------------------------------------
  static bool GetKey(KeyCode key);
  static bool GetKeyDown(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool anyKey();
  static bool anyKeyDown();
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 mousePosition();
  // The wheel's movement in this frame.
  static Vector2 mouseScrollDelta();
  // Fingers down this frame, those that went up in it included, in the order they went down.
  static int touchCount();
  // The touch at `index` (0 to touchCount - 1; others give a default touch).
  static Touch GetTouch(int index);
  // The characters typed in this frame.
  static const std::string& inputString();
  // Whether the mouse is in use: pointer events make it so, a finger going down ends it (the
  // first finger drives the mouse's state, but it is no mouse).
  static bool mousePresent();

  // --- feeding -------------------------------------------------------------------------------
  // Queues an event for the start of its frame (one that has begun: the next frame). False, and
  // logged, for a position that is not finite or a button, finger or key outside its range.
  bool Queue(InputEvent event);
  // Events for the next frame (tests).
  bool PointerDown(Vector2 position, int button = 0);
  bool PointerMove(Vector2 position);
  bool PointerUp(Vector2 position, int button = 0);
  bool TouchDown(int finger, Vector2 position);
  bool TouchMove(int finger, Vector2 position);
  bool TouchUp(int finger, Vector2 position);
  bool KeyDown(KeyCode key);
  bool KeyUp(KeyCode key);
  bool Type(std::string text);
  bool Scroll(Vector2 delta);
  // Events queued and not yet applied.
  int pendingCount() const { return static_cast<int>(queue_.size()); }

 private:
  struct KeyState {
    bool held = false;
    int downFrame = -1;
    int upFrame = -1;
  };
  struct TouchState {
    Touch touch;
    int beganFrame = -1;
    int endedFrame = -1;
  };

  void BeginFrame();
  // Applies `e` now; false when it has to wait for the next frame.
  bool Apply(const InputEvent& e);
  // A press or release of `key` now; false when the key changed in this frame already.
  bool Press(int key, bool down);
  bool ApplyTouch(const InputEvent& e);
  TouchState* FindTouch(int finger);
  // What a deferred event holds back behind it: its pointer, finger or key (-1: nothing).
  static int ChannelOf(const InputEvent& e);

  Engine& engine_;
  int frame_ = 0;
  std::array<KeyState, kKeyCodeCount> keys_{};
  Vector2 mouse_position_;
  Vector2 scroll_delta_;
  std::string text_;
  std::vector<TouchState> touches_;
  int primary_finger_ = -1;  // the finger that drives mouse button 0
  bool mouse_present_ = false;
  std::deque<InputEvent> queue_;
};

}  // namespace engine
