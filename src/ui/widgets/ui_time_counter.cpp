/*
 * Counts down by comparing a fixed target time with a clock, so nothing accumulates from frame to
 * frame. Update computes the remainder and passes it to RefreshText, which formats it, adds colour
 * and pattern, and writes it out if it changed. Setting the total fixes the target; Begin only
 * lets Update run.
 */
#include "ui/widgets/ui_time_counter.h"

#include <fmt/format.h>

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/facades.h"
#include "engine/core/gameobject.h"

namespace qv::QuorvanUI {

namespace {

// Clamps first, then rounds: 0.5 gives 127.5, which becomes 128, or 80 in hexadecimal.
uint8_t ToByte(float channel) { return static_cast<uint8_t>(std::lround(std::clamp(channel, 0.f, 1.f) * 255.f)); }

}  // namespace

// The target is a reading of the clock in force when it was set, so choose scalable before setting
// the total or beginning.
float UITimeCounter::currentTime() const {
  return static_cast<float>(_scalable ? engine::Time::time() : engine::Time::realtimeSinceStartup());
}

void UITimeCounter::set_totalTime(float value) {
  _totalTime = value < 0 || !std::isfinite(value) ? 0 : value;
  _targetTime = currentTime() + _totalTime;
  RefreshText(_totalTime);
}

void UITimeCounter::Begin() {
  _running = true;
  // Zero means no target yet. A total of 60 set at clock 10 aims at 70, so a Begin at 25 leaves 45
  // seconds; to count again after completion, set the total anew.
  if (_targetTime == 0) _targetTime = currentTime() + _totalTime;
}

float UITimeCounter::GetRemainSeconds() const { return _targetTime - currentTime(); }

void UITimeCounter::SetTimeColor(engine::Color colour) {
  _timeColorStr =
      fmt::format("{:02X}{:02X}{:02X}{:02X}", ToByte(colour.r), ToByte(colour.g), ToByte(colour.b), ToByte(colour.a));
}

engine::Color UITimeCounter::timeColor() const {
  // "#" + the stored digits: RRGGBB or RRGGBBAA; anything else reads as white, as a failed parse.
  const std::string& s = _timeColorStr;
  if (s.size() != 6 && s.size() != 8) return engine::Color::white();
  float channels[4] = {1, 1, 1, 1};
  for (size_t i = 0; i < s.size(); i += 2) {
    unsigned value = 0;
    const auto [end, ec] = std::from_chars(s.data() + i, s.data() + i + 2, value, 16);
    // Both characters must be consumed, so a pair such as "4G" is refused although its first digit
    // parses.
    if (ec != std::errc() || end != s.data() + i + 2) return engine::Color::white();
    channels[i / 2] = static_cast<float>(value) / 255.f;
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

std::string UITimeCounter::TimeText(double seconds, Format format) {
  // Works in whole milliseconds. For 90061 seconds, DHHMMSS gives 1:01:01:01, HHMMSS 25:01:01 and
  // MMSS 1501:01, since the leading unit of a layout without days is not wrapped.
  const long long ms = std::llround(seconds * 1000);
  const long long s = ms / 1000 % 60, m = ms / 60000 % 60, h = ms / 3600000 % 24, days = ms / 86400000;
  switch (format) {
    case Format::DHHMMSS:
      return fmt::format("{}:{:02}:{:02}:{:02}", days, h, m, s);
    case Format::HHMMSS:
      return fmt::format("{:02}:{:02}:{:02}", ms / 3600000, m, s);
    case Format::HHMM:
      return fmt::format("{:02}:{:02}", ms / 3600000, m);
    case Format::MMSS:
      return fmt::format("{:02}:{:02}", ms / 60000, s);
    case Format::SS:
      return fmt::format("{}", static_cast<long long>(seconds));
  }
  // The time span's standard text: [d.]hh:mm:ss[.fffffff].
  std::string out = days > 0 ? fmt::format("{}.", days) : "";
  out += fmt::format("{:02}:{:02}:{:02}", h, m, s);
  if (ms % 1000 != 0) out += fmt::format(".{:03}0000", ms % 1000);
  return out;
}

void UITimeCounter::Start() {
  if (_autoBegin) Begin();
}

void UITimeCounter::Update() {
  if (!_running) return;
  double remaining = GetRemainSeconds();
  bool completed = false;
  if (remaining <= 0) {
    // Stopped before the event fires, so a listener may set a new total and call Begin without
    // being overruled afterwards.
    _running = false;
    remaining = 0;
    completed = true;
  }
  RefreshText(remaining);
  if (completed) _onCompleted.Invoke();
}

void UITimeCounter::OnDestroy() { _onCompleted.RemoveAllListeners(); }

void UITimeCounter::RefreshText(double seconds) {
  std::string shown = TimeText(seconds, _format);
  if (_enableTimeColor) shown = "<color=#" + _timeColorStr + ">" + shown + "</color>";
  if (!_baseString.empty()) {
    // The pattern is the scripts' own text; a malformed one shows as it is rather than failing.
    try {
      shown = fmt::format(fmt::runtime(_baseString), shown);
    } catch (const fmt::format_error&) {
      shown = _baseString;
    }
  }
  if (shown == shown_ && text_) return;
  if (!text_) text_ = gameObject()->GetComponent<engine::Text>();
  // Returns before shown_ is recorded, so the text is written once a text component is found.
  if (!text_) return;
  shown_ = shown;
  text_->set_text(shown_);
}

}  // namespace qv::QuorvanUI
