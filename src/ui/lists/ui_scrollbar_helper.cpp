/*
 * Drives the scrollbar's handle size from a progress value. Update, OnEnable and SetProgress all
 * write through set_progress, which clamps, announces changes and stamps the time.
 */
#include "ui/lists/ui_scrollbar_helper.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "engine/core/log.h"

namespace qv::QuorvanUI {

namespace {
float Now() { return static_cast<float>(engine::Engine::Current().realtimeSinceStartup()); }
}  // namespace

engine::Scrollbar* UIScrollbarHelper::bar() {
  if (!_bar) _bar = gameObject()->GetComponent<engine::Scrollbar>();
  return _bar.get();
}

void UIScrollbarHelper::set_progress(float value) {
  value = std::clamp(value, 0.f, 1.f);
  if (value != _progress) {
    _progress = value;
    if (engine::Scrollbar* scrollbar = bar())
      scrollbar->set_size(_progress);
    else
      engine::Debug::LogError("Scrollbar is null");
    if (eventOnChange) eventOnChange(_progress);
  }
  // Stamped for an unchanged value too, so OnEnable adds just the time since the last write:
  // progress 0.2 at speed 0.1, enabled again after 3 seconds, gives 0.5.
  _startTime = Now();
}

void UIScrollbarHelper::SetProgress(float progress, float speed) {
  set_progress(progress);
  _speed = speed;
}

void UIScrollbarHelper::Update() {
  if (_speed != 0) set_progress(_progress + _speed * static_cast<float>(engine::Engine::Current().deltaTime()));
}

void UIScrollbarHelper::OnEnable() { set_progress(_progress + _speed * (Now() - _startTime)); }

}  // namespace qv::QuorvanUI
