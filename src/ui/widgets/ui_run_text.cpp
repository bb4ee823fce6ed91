/*
 * Turns frame time into fixed steps and moves a running text step by step, in one of two modes.
 * Run starts a text or queues it, StartRun resets the state of a run for both modes, and Update
 * drives FixedUpdate, which hands each step to the mode's own method. Awake has to find the parent
 * rectangle first, since Run does nothing without it.
 */
#include "ui/widgets/ui_run_text.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"

namespace qv {

namespace {

// With the pivot at the left edge, x is the position of the text's left side, which the end tests
// of both modes rely on.
void PinTopLeft(engine::RectTransform* rt) {
  if (rt == nullptr) return;
  rt->set_anchorMin({0, 1});
  rt->set_anchorMax({0, 1});
  rt->set_pivot({0, 1});
}

}  // namespace

void UIRunText::Awake() {
  _transform = gameObject()->GetComponent<engine::RectTransform>();
  engine::Transform* parent = transform()->parent();
  _parentTransform = parent != nullptr ? parent->gameObject()->GetComponent<engine::RectTransform>() : nullptr;
  PinTopLeft(_transform.get());
  PinTopLeft(_parentTransform.get());
  if (_parentTransform) _parentWidth = _parentTransform->sizeDelta().x;
  _text = gameObject()->GetComponent<engine::Text>();
  if (_text) {
    _text->set_alignment(engine::TextAnchor::MiddleCenter);
    _text->set_horizontalOverflow(engine::HorizontalWrapMode::Overflow);
    _text->set_verticalOverflow(engine::VerticalWrapMode::Overflow);
  }
  _sizeFitter = gameObject()->GetOrAddComponent<engine::ContentSizeFitter>();
  _sizeFitter->set_horizontalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
}

void UIRunText::Update() {
  _fixedPending += static_cast<float>(engine::Engine::Current().deltaTime());
  // A step can invoke the completion callback, which may destroy this component; the reference is
  // tested before each further step.
  engine::Ref<UIRunText> self(this);
  // The tolerance keeps frames that are whole multiples of the step from losing one to rounding.
  while (self && _fixedPending >= kFixedStep - 1e-5f) {
    _fixedPending -= kFixedStep;
    _fixedTime += kFixedStep;
    FixedUpdate();
  }
}

void UIRunText::Run(const std::string& text, int runTimes) {
  if (!_parentTransform) return;
  if (_runType == UIRunTextType::SpillRun) {
    StartRun(text);
    return;
  }
  // When idle, the first run starts directly: runTimes 3 queues two copies and starts one, while a
  // busy ticker queues all three.
  const int queued = _isRunning ? runTimes : runTimes - 1;
  for (int i = 0; i < queued; ++i) _runTextQ.push_back(text);
  if (!_isRunning) StartRun(text);
}

void UIRunText::StartRun(const std::string& text) {
  if (_text) _text->set_text(text);
  if (_sizeFitter) _sizeFitter->SetLayoutHorizontal();
  SetX(_runType == UIRunTextType::HorseRace ? _parentWidth : 0);
  gameObject()->SetActive(true);
  _isRunning = true;
  _runStartTime = _fixedTime;
  // Zero marks the end as not yet reached and, below, the width as not yet measured.
  _runEndTime = 0;
  _textWidth = 0;
}

void UIRunText::SetX(float x) {
  if (!_transform) return;
  engine::Vector2 p = _transform->anchoredPosition();
  p.x = x;
  _transform->set_anchoredPosition(p);
}

void UIRunText::FixedUpdate() {
  if (!_isRunning || !_transform) return;
  if (_textWidth == 0) _textWidth = _transform->rect().width;
  const float x = _transform->anchoredPosition().x;
  if (_runType == UIRunTextType::HorseRace) {
    StepHorseRace(x);
  } else {
    StepSpillRun(x);
  }
}

void UIRunText::StepHorseRace(float x) {
  // Frame 300, text 120 and speed 1 give 420 moves, from x 300 down to -120, where the text has
  // fully left.
  if (x > -_textWidth) {
    SetX(x - _moveSpeed);
    return;
  }
  _isRunning = false;
  gameObject()->SetActive(false);
  if (!_runTextQ.empty()) {
    const std::string next = _runTextQ.front();
    _runTextQ.pop_front();
    StartRun(next);
  } else if (const Action done = onTextRunComplete) {
    done();
  }
}

void UIRunText::StepSpillRun(float x) {
  if (_parentWidth >= _textWidth) {
    // A text that fits just stops; the configured waits stay for the next text.
    _isRunning = false;
    return;
  }
  if (_preWaitingTime > 0 && _fixedTime - _runStartTime <= _preWaitingTime) return;
  // With frame 200 and text 260 the end is x -60; the first step that finds the text there stamps
  // the time, and the restart puts it back at 0.
  const float end = _parentWidth - _textWidth;
  if (_runEndTime == 0 && x <= end) _runEndTime = _fixedTime;
  if (_runEndTime != 0) {
    if (_endWaitingTime > 0 && _fixedTime - _runEndTime <= _endWaitingTime) return;
    StartRun(_text ? _text->text() : std::string());
    return;
  }
  SetX(std::max(x - _moveSpeed, end));
}

}  // namespace qv
