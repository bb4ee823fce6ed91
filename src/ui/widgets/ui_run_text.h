// Scrolls a text wider than its frame (the parent rectangle): as a news ticker that runs a queue
// of messages across the frame from the right (HorseRace), or as a back-and-forth reveal of an
// overlong label (SpillRun), with pauses before and after. The text moves `moveSpeed` parent
// units per fixed step of game time (kFixedStep). Main thread only.
#pragma once

#include <deque>
#include <string>

#include "engine/core/component.h"
#include "engine/ui/layout/content_size_fitter.h"
#include "engine/ui/rect/rect_transform.h"
#include "engine/ui/text/component/text.h"
#include "services/queue/callback.h"

namespace qv {

enum class UIRunTextType { HorseRace = 0, SpillRun = 1 };

class UIRunText : public engine::Behaviour {
 public:
  static constexpr float kFixedStep = 0.02f;

  // Pins its own and the parent's rectangle to their top-left corner and makes the text one
  // line as wide as it needs.
  void Awake() override;
  // Runs the fixed steps that fall into this frame.
  void Update() override;
  // One fixed step at the current fixed time.
  void FixedUpdate();

  void Run(const std::string& text) { Run(text, 1); }
  // HorseRace: runs the text runTimes times, after the queued ones; SpillRun: runs it now.
  void Run(const std::string& text, int runTimes);

  UIRunTextType runType() const { return _runType; }
  void set_runType(UIRunTextType type) { _runType = type; }
  float moveSpeed() const { return _moveSpeed; }
  void set_moveSpeed(float speed) { _moveSpeed = speed; }
  float preWaitingTime() const { return _preWaitingTime; }
  void set_preWaitingTime(float seconds) { _preWaitingTime = seconds; }
  float endWaitingTime() const { return _endWaitingTime; }
  void set_endWaitingTime(float seconds) { _endWaitingTime = seconds; }
  bool isRunning() const { return _isRunning; }
  float fixedTime() const { return _fixedTime; }

  UIRunTextType _runType = UIRunTextType::HorseRace;
  float _moveSpeed = 1;
  float _preWaitingTime = 0;
  float _endWaitingTime = 0;
  // HorseRace: the queue has run out.
  Action onTextRunComplete;

 private:
  void StartRun(const std::string& text);
  void StepHorseRace(float x);
  void StepSpillRun(float x);
  void SetX(float x);

  engine::Ref<engine::RectTransform> _transform;
  engine::Ref<engine::RectTransform> _parentTransform;
  engine::Ref<engine::Text> _text;
  engine::Ref<engine::ContentSizeFitter> _sizeFitter;
  bool _isRunning = false;
  float _runStartTime = 0;
  float _runEndTime = 0;
  float _parentWidth = 0;
  float _textWidth = 0;
  std::deque<std::string> _runTextQ;
  float _fixedTime = 0;
  float _fixedPending = 0;
};

}  // namespace qv
