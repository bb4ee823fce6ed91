// A countdown shown in the text component of its object: from a total time to zero, refreshed
// every frame in one of five layouts, optionally wrapped in a colour tag and in a surrounding
// pattern ("{0}" stands for the time), with an event when it reaches zero. The text is set only
// when what it shows changes, so a running counter dirties its text once a second. The clock is
// the scaled game time when scalable, else the real time since start-up. Main thread only.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/engine_event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/text/component/text.h"

namespace qv::QuorvanUI {

class UITimeCounter : public engine::Behaviour {
 public:
  enum class Format { DHHMMSS = 0, HHMMSS = 1, HHMM = 2, MMSS = 3, SS = 4 };

  // Setting stores the value (negative values become 0), aims the count at clock + total and
  // shows the total at once; it does not start the count.
  float totalTime() const { return _totalTime; }
  void set_totalTime(float value);
  // Marks the counter running; aims it at clock + total when no target is set yet.
  void Begin();
  // Target time - clock (negative once past).
  float GetRemainSeconds() const;
  float currentTime() const;
  float targetTime() const { return _targetTime; }
  // Stores the colour as its RGBA hexadecimal text (upper-case digits).
  void SetTimeColor(engine::Color colour);
  engine::Color timeColor() const;
  bool autoBegin() const { return _autoBegin; }
  void set_autoBegin(bool on) { _autoBegin = on; }
  bool enableTimeColor() const { return _enableTimeColor; }
  void set_enableTimeColor(bool on) { _enableTimeColor = on; }
  const std::string& baseString() const { return _baseString; }
  void set_baseString(const std::string& pattern) { _baseString = pattern; }
  bool scalable() const { return _scalable; }
  void set_scalable(bool on) { _scalable = on; }
  Format format() const { return _format; }
  void set_format(Format f) { _format = f; }
  bool running() const { return _running; }
  // Fired once when the count reaches zero.
  engine::EngineEvent<>& onCompleted() { return _onCompleted; }

  // The text shown for a number of seconds in `format` (before colour and pattern).
  static std::string TimeText(double seconds, Format format);

  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void RefreshText(double seconds);

  std::string _baseString;
  engine::EngineEvent<> _onCompleted;
  bool _autoBegin = true;
  bool _enableTimeColor = false;
  std::string _timeColorStr = "FFFFFFFF";
  bool _scalable = false;
  float _totalTime = 60;
  Format _format = Format::HHMMSS;
  bool _running = false;
  float _targetTime = 0;
  engine::Ref<engine::Text> text_;
  std::string shown_;
};

}  // namespace qv::QuorvanUI
