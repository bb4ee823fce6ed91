/*
 * Turns queued input events into state that can be polled during a frame. The event methods stamp
 * and sort events into queue_; at frame start BeginFrame resets what lasts one frame and applies
 * the events that are due, and the static queries read the result. A key changes at most once a
 * frame, so an event that would change it again waits and holds back later events of its channel.
 * Mouse buttons are stored as keys, and one finger at a time can drive button 0.
 */
#include "engine/ui/input/input.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// Key events use their key code as the channel, so codes must stay below 1000 to keep keys, mouse
// and fingers apart.
constexpr int kMouseChannel = 1000;
constexpr int kFingerChannel = 2000;

int MouseKey(int button) { return static_cast<int>(KeyCode::Mouse0) + button; }

const char* KindName(InputEvent::Kind kind) {
  switch (kind) {
    case InputEvent::Kind::PointerDown:
      return "pointer down";
    case InputEvent::Kind::PointerMove:
      return "pointer move";
    case InputEvent::Kind::PointerUp:
      return "pointer up";
    case InputEvent::Kind::TouchDown:
      return "touch down";
    case InputEvent::Kind::TouchMove:
      return "touch move";
    case InputEvent::Kind::TouchUp:
      return "touch up";
    case InputEvent::Kind::KeyDown:
      return "key down";
    case InputEvent::Kind::KeyUp:
      return "key up";
    case InputEvent::Kind::Text:
      return "text";
    case InputEvent::Kind::Scroll:
      return "scroll";
  }
  return "event";
}

// Why `e` cannot be queued (empty when it can).
std::string Problem(const InputEvent& e) {
  using Kind = InputEvent::Kind;
  if (!e.position.finite()) return "its position is not finite";
  switch (e.kind) {
    case Kind::PointerDown:
    case Kind::PointerUp:
      if (e.id < 0 || e.id >= Input::kMouseButtons) return "mouse button " + std::to_string(e.id) + " does not exist";
      break;
    case Kind::TouchDown:
    case Kind::TouchMove:
    case Kind::TouchUp:
      if (e.id < 0 || e.id >= Input::kFingers) return "finger " + std::to_string(e.id) + " does not exist";
      break;
    case Kind::KeyDown:
    case Kind::KeyUp:
      // Press indexes keys_ without a check of its own and relies on this range.
      if (e.id <= 0 || e.id >= kKeyCodeCount) return "key code " + std::to_string(e.id) + " does not exist";
      break;
    default:
      break;
  }
  return {};
}

}  // namespace

Input::Input(Engine& engine) : engine_(engine), frame_(engine.frameCount()) {
  // The hook lives as long as the engine's frames: the engine drops its modules only after its
  // last frame.
  engine.AddFrameStart([this] { BeginFrame(); });
}

Input& Input::instance() { return Engine::Current().Module<Input>(); }

bool Input::GetKey(KeyCode key) {
  const int k = static_cast<int>(key);
  return k > 0 && k < kKeyCodeCount && instance().keys_[static_cast<size_t>(k)].held;
}

// Compares frame stamps, so nothing has to be cleared: once frame_ moves on, the stamp no longer
// matches.
bool Input::GetKeyDown(KeyCode key) {
  const int k = static_cast<int>(key);
  const Input& in = instance();
  return k > 0 && k < kKeyCodeCount && in.keys_[static_cast<size_t>(k)].downFrame == in.frame_;
}

bool Input::GetKeyUp(KeyCode key) {
  const int k = static_cast<int>(key);
  const Input& in = instance();
  return k > 0 && k < kKeyCodeCount && in.keys_[static_cast<size_t>(k)].upFrame == in.frame_;
}

bool Input::anyKey() {
  const Input& in = instance();
  return std::any_of(in.keys_.begin(), in.keys_.end(), [](const KeyState& k) { return k.held; });
}

bool Input::anyKeyDown() {
  const Input& in = instance();
  return std::any_of(in.keys_.begin(), in.keys_.end(), [&in](const KeyState& k) { return k.downFrame == in.frame_; });
}

// The range is checked before the cast because button -1 would otherwise name the key just below
// Mouse0.
bool Input::GetMouseButton(int button) {
  return button >= 0 && button < kMouseButtons && GetKey(static_cast<KeyCode>(MouseKey(button)));
}
bool Input::GetMouseButtonDown(int button) {
  return button >= 0 && button < kMouseButtons && GetKeyDown(static_cast<KeyCode>(MouseKey(button)));
}
bool Input::GetMouseButtonUp(int button) {
  return button >= 0 && button < kMouseButtons && GetKeyUp(static_cast<KeyCode>(MouseKey(button)));
}
Vector2 Input::mousePosition() { return instance().mouse_position_; }
Vector2 Input::mouseScrollDelta() { return instance().scroll_delta_; }
int Input::touchCount() { return static_cast<int>(instance().touches_.size()); }

// The index is a place in the list, not a finger id, and can shift when BeginFrame drops ended
// touches.
Touch Input::GetTouch(int index) {
  const Input& in = instance();
  if (index < 0 || index >= static_cast<int>(in.touches_.size())) return Touch{};
  return in.touches_[static_cast<size_t>(index)].touch;
}

const std::string& Input::inputString() { return instance().text_; }
bool Input::mousePresent() { return instance().mouse_present_; }

bool Input::Queue(InputEvent event) {
  if (const std::string problem = Problem(event); !problem.empty()) {
    Debug::LogError(std::string("input: ") + KindName(event.kind) + " refused: " + problem);
    return false;
  }
  // With frame_ at 10, the 0 passed by the methods below becomes 11, while 15 stays 15.
  if (event.frame <= frame_) event.frame = frame_ + 1;
  // Inserting after events of the same frame keeps them in order of arrival.
  auto at = std::upper_bound(queue_.begin(), queue_.end(), event.frame,
                             [](int frame, const InputEvent& e) { return frame < e.frame; });
  queue_.insert(at, std::move(event));
  return true;
}

bool Input::PointerDown(Vector2 position, int button) {
  return Queue({InputEvent::Kind::PointerDown, 0, button, position, {}});
}
bool Input::PointerMove(Vector2 position) { return Queue({InputEvent::Kind::PointerMove, 0, 0, position, {}}); }
bool Input::PointerUp(Vector2 position, int button) {
  return Queue({InputEvent::Kind::PointerUp, 0, button, position, {}});
}
bool Input::TouchDown(int finger, Vector2 position) {
  return Queue({InputEvent::Kind::TouchDown, 0, finger, position, {}});
}
bool Input::TouchMove(int finger, Vector2 position) {
  return Queue({InputEvent::Kind::TouchMove, 0, finger, position, {}});
}
bool Input::TouchUp(int finger, Vector2 position) {
  return Queue({InputEvent::Kind::TouchUp, 0, finger, position, {}});
}
bool Input::KeyDown(KeyCode key) { return Queue({InputEvent::Kind::KeyDown, 0, static_cast<int>(key), {}, {}}); }
bool Input::KeyUp(KeyCode key) { return Queue({InputEvent::Kind::KeyUp, 0, static_cast<int>(key), {}, {}}); }
bool Input::Type(std::string text) { return Queue({InputEvent::Kind::Text, 0, 0, {}, std::move(text)}); }
bool Input::Scroll(Vector2 delta) { return Queue({InputEvent::Kind::Scroll, 0, 0, delta, {}}); }

void Input::BeginFrame() {
  frame_ = engine_.frameCount();
  text_.clear();
  scroll_delta_ = {};
  // Touches that ended stay listed for that one frame; they must go before new events are applied,
  // or their finger could not go down again.
  std::erase_if(touches_, [](const TouchState& t) { return t.endedFrame >= 0; });
  for (TouchState& t : touches_) {
    t.touch.phase = TouchPhase::Stationary;
    t.touch.deltaPosition = {};
  }
  // The due events in order; one that has to wait holds back what follows on its channel.
  std::vector<int> held;
  size_t due = 0;
  while (due < queue_.size() && queue_[due].frame <= frame_) ++due;
  std::vector<InputEvent> waiting;
  for (size_t i = 0; i < due; ++i) {
    InputEvent& e = queue_[i];
    const int channel = ChannelOf(e);
    const bool blocked = channel >= 0 && std::find(held.begin(), held.end(), channel) != held.end();
    // Apply returns false for "not yet". Down, up and down of one key, all due in frame 11, land
    // in 11, 12 and 13; without the hold, the second down would find the key still held in 11 and
    // be lost as no change.
    if (!blocked && Apply(e)) continue;
    if (channel >= 0 && !blocked) held.push_back(channel);
    e.frame = frame_ + 1;
    waiting.push_back(std::move(e));
  }
  // What remains is due at frame_ + 1 or later, so putting the waiting events in front keeps the
  // queue sorted and runs them before newer ones.
  queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(due));
  queue_.insert(queue_.begin(), std::make_move_iterator(waiting.begin()), std::make_move_iterator(waiting.end()));
}

// Mouse buttons and moves share one channel, so a waiting click also holds back the moves after
// it. Text and scroll get -1 because Apply never refuses them.
int Input::ChannelOf(const InputEvent& e) {
  using Kind = InputEvent::Kind;
  switch (e.kind) {
    case Kind::PointerDown:
    case Kind::PointerMove:
    case Kind::PointerUp:
      return kMouseChannel;
    case Kind::TouchDown:
    case Kind::TouchMove:
    case Kind::TouchUp:
      return kFingerChannel + e.id;
    case Kind::KeyDown:
    case Kind::KeyUp:
      return e.id;
    default:
      return -1;
  }
}

// Returns false when the change has to wait: a key that went down or up this frame keeps that
// state until the next, so polling once a frame sees both edges of a quick tap. Repeating the
// current state succeeds without a new stamp, so a repeated down is not another press.
bool Input::Press(int key, bool down) {
  KeyState& k = keys_[static_cast<size_t>(key)];
  if (k.held == down) return true;  // nothing changes (a release without a press)
  if (k.downFrame == frame_ || k.upFrame == frame_) return false;
  k.held = down;
  (down ? k.downFrame : k.upFrame) = frame_;
  return true;
}

bool Input::Apply(const InputEvent& e) {
  using Kind = InputEvent::Kind;
  switch (e.kind) {
    case Kind::PointerDown:
    case Kind::PointerUp:
      // Press goes first so that a refused click leaves the position alone, and both change
      // together on the retry.
      if (!Press(MouseKey(e.id), e.kind == Kind::PointerDown)) return false;
      mouse_position_ = e.position;
      mouse_present_ = true;
      return true;
    case Kind::PointerMove:
      mouse_position_ = e.position;
      mouse_present_ = true;
      return true;
    case Kind::KeyDown:
    case Kind::KeyUp:
      return Press(e.id, e.kind == Kind::KeyDown);
    case Kind::Text:
      text_ += e.text;
      return true;
    // A scroll event carries its delta in the position field; several in one frame add up.
    case Kind::Scroll:
      scroll_delta_ = scroll_delta_ + e.position;
      return true;
    default:
      return ApplyTouch(e);
  }
}

// Skips touches that ended this frame but are still listed.
Input::TouchState* Input::FindTouch(int finger) {
  for (TouchState& t : touches_)
    if (t.touch.fingerId == finger && t.endedFrame < 0) return &t;
  return nullptr;
}

// Returns false, with nothing changed, when the event has to wait. A down for a finger that is
// already down is handled as a move.
bool Input::ApplyTouch(const InputEvent& e) {
  TouchState* t = FindTouch(e.id);
  const float dt = static_cast<float>(engine_.unscaledDeltaTime());
  if (e.kind == InputEvent::Kind::TouchDown && t == nullptr) {
    // A finger that went up in this frame goes down again in the next one.
    for (const TouchState& ended : touches_)
      if (ended.touch.fingerId == e.id) return false;
    // A finger can take over button 0 only as it lands, while no other finger drives it and the
    // button is up. If the driving finger lifts and another lands in the same frame, Press refuses
    // and the new touch waits a frame.
    const bool primary = primary_finger_ < 0 && !keys_[static_cast<size_t>(MouseKey(0))].held;
    if (primary && !Press(MouseKey(0), true)) return false;
    if (primary) {
      primary_finger_ = e.id;
      mouse_position_ = e.position;
    }
    mouse_present_ = false;
    TouchState state;
    state.touch = {e.id, e.position, {}, dt, 1, TouchPhase::Began};
    state.beganFrame = frame_;
    touches_.push_back(state);
    return true;
  }
  if (t == nullptr) return true;  // a finger that is not down: nothing to move or lift
  const bool drivesMouse = e.id == primary_finger_;
  if (e.kind == InputEvent::Kind::TouchUp) {
    // A tap is seen as Began for a frame before it ends.
    if (t->beganFrame == frame_) return false;
    if (drivesMouse && !Press(MouseKey(0), false)) return false;
    if (drivesMouse) primary_finger_ = -1;
    t->endedFrame = frame_;
    t->touch.phase = TouchPhase::Ended;
  } else if (t->touch.phase != TouchPhase::Began) {
    t->touch.phase = TouchPhase::Moved;
  }
  // Adds up the frame's moves and must run before the position is overwritten: x going from 0 to 3
  // and then 5 gives a delta of 3, then 5.
  t->touch.deltaPosition = t->touch.deltaPosition + (e.position - t->touch.position);
  t->touch.position = e.position;
  t->touch.deltaTime = dt;
  if (drivesMouse) mouse_position_ = e.position;
  return true;
}

}  // namespace engine
