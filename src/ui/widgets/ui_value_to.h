// Value animators: components that move one shown value from a begin to an end value over a
// duration, then call an end action. The clock is the real time since start-up, or, with the
// delta clock, the frame times added up (at most 0.2 seconds a frame). An animation whose begin
// equals its end and whose duration is positive ends at once without its end action; one of no
// duration shows its end value and calls the end action at once. A new ExecValueTo replaces the
// running one; a negative begin value starts where the shown value is. Main thread only.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/ui/controls/scrollbar.h"
#include "engine/ui/images/image.h"
#include "engine/ui/text/component/text.h"
#include "services/queue/callback.h"

namespace qv::QuorvanUI {

// The animation clock the animators share.
class UIValueToClock : public engine::Behaviour {
 public:
  void OnDestroy() override { _onValueEnd = nullptr; }

 protected:
  // Stores the end action and the clock and arms the clock for the next frame.
  void Arm(float duration, const Action& endAction, bool isUpdateByDelta);
  // Advances the clock by one frame; false while idle.
  bool Advance();
  // Seconds since the animation started counting.
  float elapsed() const { return _nowTime - _beginTime; }
  // Idles the clock and calls the end action when wanted.
  void Finish(bool callEnd);

  Action _onValueEnd;
  // -1: counting starts at the next frame; 0: idle; else the real time the animation started.
  float _beginTime = 0;
  float _duration = 1;
  bool _isUpdateByDelta = false;
  float _nowTime = 0;
};

// A fraction (0 to 1) moved towards its end: the fill of an image or the handle of a scrollbar.
class UIPercentValueTo : public UIValueToClock {
 public:
  // Animates from beginPercent (negative: the current value) to endPercent over duration seconds.
  void ExecValueTo(float beginPercent, float endPercent, float duration, const Action& endAction, bool isUpdateByDelta);
  float curPercent() const { return _curPercent; }
  void Update() override;

 protected:
  virtual void Show(float percent) = 0;

 private:
  void End(bool callEnd);

  float _beginPercent = 0, _endPercent = 0, _curPercent = 0;
};

// Animates the fill amount of the image on its object (made a filled image when first found).
class UIImageValueTo : public UIPercentValueTo {
 public:
  engine::Image* uiImage();

 protected:
  void Show(float percent) override;

 private:
  engine::Ref<engine::Image> _uiImage;
};

// Animates the handle size of the scrollbar on its object.
class UIScrollbarValueTo : public UIPercentValueTo {
 public:
  engine::Scrollbar* valueBar();

 protected:
  void Show(float percent) override;

 private:
  engine::Ref<engine::Scrollbar> _valueBar;
};

// Animates a number shown in the text on its object, by a composite format ("{0:f0}" by
// default), or as hours, minutes and seconds ("HMS": 25:00:00) or minutes and seconds ("MS").
// A format that does not apply is logged and leaves the text as it was.
class UITextValueTo : public UIValueToClock {
 public:
  // Animates from beginNum (negative: the current number) to endNum; an empty format keeps the
  // current one; with deltaTime the text changes only when the clock's whole seconds moved on
  // by at least that much.
  void ExecValueTo(float beginNum, float endNum, float duration, const std::string& format, float deltaTime,
                   const Action& endAction, bool isUpdateByDelta);
  engine::Text* valueText();
  float curNum() const { return _curNum; }
  void Update() override;

 private:
  void Show();
  void End(bool callEnd);

  engine::Ref<engine::Text> _valueText;
  float _beginNum = 0, _endNum = 0, _curNum = 0;
  float _delta = 0;
  std::string _textFormat = "{0:f0}";
  float _lastUpdateTime = 0;
};

}  // namespace qv::QuorvanUI
