/*
 * Moves a value linearly from begin to end, one step per Update. ExecValueTo stores the range,
 * arms the shared clock and shows the first value; Update then advances the clock, interpolates
 * and shows the result until End sets the exact end value and idles the clock. Subclasses of the
 * fraction animator supply only the way a value is shown.
 */
#include "ui/widgets/ui_value_to.h"

#include <algorithm>
#include <cmath>

#include "engine/core/facades.h"
#include "services/logging/qv_debug.h"
#include "ui/widgets/value_text_format.h"

namespace qv::QuorvanUI {

namespace {

// Caps a single step of the delta clock: a frame of 1.5 seconds advances the animation by 0.2.
constexpr float kMaxDeltaStep = 0.2f;

float RealTime() { return static_cast<float>(engine::Time::realtimeSinceStartup()); }

}  // namespace

void UIValueToClock::Arm(float duration, const Action& endAction, bool isUpdateByDelta) {
  _duration = duration;
  _onValueEnd = endAction;
  _isUpdateByDelta = isUpdateByDelta;
  _beginTime = -1;
  _nowTime = -1;
}

bool UIValueToClock::Advance() {
  // The start is taken at the first Advance after Arm, so time between the call and that frame is
  // not counted. With the delta clock, that frame's own time is added at once.
  if (_beginTime == -1) _beginTime = _nowTime = RealTime();
  if (_beginTime == 0) return false;
  if (_isUpdateByDelta)
    _nowTime += std::min(static_cast<float>(engine::Time::deltaTime()), kMaxDeltaStep);
  else
    _nowTime = RealTime();
  return true;
}

void UIValueToClock::Finish(bool callEnd) {
  // The clock is idled before the end action, so an animation the action starts is not idled by
  // this call.
  _beginTime = 0;
  _nowTime = 0;
  _isUpdateByDelta = false;
  if (callEnd && _onValueEnd) _onValueEnd();
}

// --- fractions ------------------------------------------------------------------------------

void UIPercentValueTo::ExecValueTo(float beginPercent, float endPercent, float duration, const Action& endAction,
                                   bool isUpdateByDelta) {
  if (beginPercent < 0) beginPercent = _curPercent;
  _beginPercent = beginPercent;
  _endPercent = endPercent;
  Arm(duration, endAction, isUpdateByDelta);
  _curPercent = duration <= 0 ? endPercent : beginPercent;
  Show(_curPercent);
  // Runs after Arm because End must idle the clock that Arm set; otherwise Update would play a
  // finished animation.
  if (_curPercent == _endPercent || duration <= 0) End(duration <= 0);
}

void UIPercentValueTo::Update() {
  if (!Advance()) return;
  const float t = elapsed();
  if (t >= _duration) return End(true);
  // From 0.2 to 0.8 over 2 seconds, at 0.5 seconds: 0.2 + 0.6 * 0.5 / 2 = 0.35. The test above has
  // already ended any animation without a positive duration.
  _curPercent = _beginPercent + (_endPercent - _beginPercent) * t / _duration;
  Show(_curPercent);
  if (_curPercent == _endPercent) End(true);
}

void UIPercentValueTo::End(bool callEnd) {
  _curPercent = _endPercent;
  Show(_curPercent);
  Finish(callEnd);
}

engine::Image* UIImageValueTo::uiImage() {
  if (!_uiImage) {
    _uiImage = GetComponent<engine::Image>();
    // Done only on the lookup that finds the image, not on each Show.
    if (_uiImage) _uiImage->set_type(engine::Image::Type::Filled);
  }
  return _uiImage.get();
}

void UIImageValueTo::Show(float percent) {
  if (engine::Image* image = uiImage()) image->set_fillAmount(percent);
}

engine::Scrollbar* UIScrollbarValueTo::valueBar() {
  if (!_valueBar) _valueBar = GetComponent<engine::Scrollbar>();
  return _valueBar.get();
}

void UIScrollbarValueTo::Show(float percent) {
  if (engine::Scrollbar* bar = valueBar()) bar->set_size(percent);
}

// --- numbers in a text ----------------------------------------------------------------------

void UITextValueTo::ExecValueTo(float beginNum, float endNum, float duration, const std::string& format,
                                float deltaTime, const Action& endAction, bool isUpdateByDelta) {
  if (beginNum < 0) beginNum = _curNum;
  _beginNum = beginNum;
  _endNum = endNum;
  Arm(duration, endAction, isUpdateByDelta);
  if (!format.empty()) _textFormat = format;
  _delta = deltaTime;
  _curNum = duration <= 0 ? endNum : beginNum;
  Show();
  if (_curNum == _endNum || duration <= 0) End(duration <= 0);
}

engine::Text* UITextValueTo::valueText() {
  if (!_valueText) _valueText = GetComponent<engine::Text>();
  return _valueText.get();
}

void UITextValueTo::Update() {
  if (!Advance()) return;
  // Compares whole seconds: with a delta of 1, going from 12.1 to 12.9 is skipped and from 12.9 to
  // 13.1 passes. The end test below waits for such a step too.
  if (_delta != 0 && _delta > std::trunc(_nowTime) - std::trunc(_lastUpdateTime)) return;
  _lastUpdateTime = _nowTime;
  const float t = elapsed();
  if (t >= _duration) return End(true);
  _curNum = _beginNum + (_endNum - _beginNum) * t / _duration;
  Show();
  if (_curNum == _endNum) End(true);
}

void UITextValueTo::End(bool callEnd) {
  _curNum = _endNum;
  Show();
  Finish(callEnd);
}

void UITextValueTo::Show() {
  engine::Text* text = valueText();
  if (text == nullptr) return;
  const auto whole = static_cast<long long>(_curNum);
  // Minutes wrap at 60 in both layouts: 3725 shows as 01:02:05 in HMS and as 02:05 in MS, where
  // the hour is dropped.
  const long long minutes = static_cast<long long>(_curNum / 60) % 60;
  std::string shown, error;
  if (_textFormat == "HMS") {
    shown = TwoDigits(static_cast<long long>(_curNum / 3600)) + ":" + TwoDigits(minutes) + ":" + TwoDigits(whole % 60);
  } else if (_textFormat == "MS") {
    shown = TwoDigits(minutes) + ":" + TwoDigits(whole % 60);
  } else if (!FormatValueText(_textFormat, _curNum, shown, error)) {
    QVDebug::LogError("UITextValueTo: format \"" + _textFormat + "\" does not apply: " + error);
    return;
  }
  if (text->text() != shown) text->set_text(shown);  // an unchanged text rebuilds nothing
}

}  // namespace qv::QuorvanUI
