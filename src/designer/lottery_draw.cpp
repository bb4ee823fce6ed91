/*
 * Runs a light round a ring of panels until it rests on a chosen one. The public draw methods all
 * go through Draw, which checks the prize, plans the speed-up steps and starts the Run routine;
 * Run alternates StepLight with a wait and adjusts the delay. Start must have set `count` from the
 * panel list before a draw.
 */
#include "designer/lottery_draw.h"

#include <string>

#include "engine/core/gameobject.h"
#include "engine/core/log.h"

namespace qv {

void LotteryDraw::Start() {
  // A list already filled is kept and its panels are not switched off; only collected children
  // are.
  if (lightPnls.empty()) {
    engine::Transform* root = transform();
    for (int i = 0; i < root->childCount(); ++i) {
      engine::GameObject* panel = root->GetChild(i)->gameObject();
      lightPnls.emplace_back(panel);
      panel->SetActive(false);
    }
  }
  count = static_cast<int>(lightPnls.size());
}

void LotteryDraw::OneTry(int prizeIndex) { Draw(RollType::One, prizeIndex, true); }

void LotteryDraw::TenTry(int prizeIndex) { Draw(RollType::Ten, prizeIndex, true); }

// Keeps the step count of a draw it replaces, so it can end after fewer steps.
void LotteryDraw::RefreshPnl() { Draw(RollType::Refresh, _index != 0 ? _index : 1, false); }

void LotteryDraw::Draw(RollType type, int prizeIndex, bool resetTimes) {
  // A prize no panel shows would never be reached: the light would run for ever.
  if (count <= 0 || count > static_cast<int>(lightPnls.size()) || prizeIndex < 1 || prizeIndex > count) {
    engine::Debug::LogError("LotteryDraw: no panel " + std::to_string(prizeIndex) + " among " + std::to_string(count));
    return;
  }
  // Two chains of steps on one light would race; the new draw replaces the running one.
  if (_running.valid()) StopCoroutine(_running);
  rollType = type;
  prize = prizeIndex;
  if (resetTimes) times = 0;
  // With eight panels, upTimes 40, the light on 3 and prize 1, this gives 40 - 2 + 8 = 46 steps,
  // which end on panel 1.
  _upTimes = upTimes + (prize - _index) + (prize < _index ? 8 : 0);
  EstimatePhases();
  delay = initDelay;
  if (onDrawBegin) onDrawBegin();
  _running = StartCoroutine(Run());
}

void LotteryDraw::EstimatePhases() {
  speedUpTime = 0;
  // With the default delays, 40 speed-up steps take 100+80+60+40+20 and 35 times 10, so 650; five
  // slow-down steps then take 10+50+90+130+170, so 450.
  float d = initDelay;
  for (int i = 0; i < _upTimes; ++i) {
    speedUpTime += d;
    d = d - upDelay < minDelay ? minDelay : d - upDelay;
  }
  speedDownTime = 0;
  for (int i = 0; i < downTimes; ++i) {
    speedDownTime += d;
    d = d + downDelay > maxDelay ? maxDelay : d + downDelay;
  }
}

void LotteryDraw::StepLight() {
  ++times;
  curTime += delay;
  _index = _index + 1 > count ? 1 : _index + 1;
  const int before = _index == 1 ? count : _index - 1;
  // Scripts may hand in a shorter panel list while a draw runs: a panel it lacks stays as it is.
  auto panel = [this](int number) -> engine::GameObject* {
    return number >= 1 && static_cast<size_t>(number) <= lightPnls.size() ? lightPnls[number - 1].get() : nullptr;
  };
  if (engine::GameObject* off = panel(before)) off->SetActive(false);
  if (engine::GameObject* on = panel(_index)) on->SetActive(true);
  if (onMoveNext) onMoveNext();
}

engine::Routine LotteryDraw::Run() {
  while (true) {
    StepLight();
    const engine::WaitForSeconds wait{delay / 1000.0};
    co_await wait;
    // Both conditions are needed: from no lit panel to prize 3 of eight, `_upTimes` is 43, step 48
    // lights panel 8, and the draw ends at step 51 on panel 3.
    if (times >= downTimes + _upTimes && _index == prize) break;
    if (times < _upTimes) {
      delay -= upDelay;
    } else if (times > _upTimes) {
      delay += downDelay;
    }
    if (delay < minDelay) {
      delay = minDelay;
    } else if (delay > maxDelay) {
      delay = maxDelay;
    }
  }
  delay = initDelay;
  // The state is reset before onDrawEnd, so a draw started from that callback keeps its own prize,
  // count and routine.
  prize = 0;
  times = 0;
  curTime = 0;
  _running = {};
  if (onDrawEnd) onDrawEnd();
}

void LotteryDraw::OnDestroy() {
  onDrawBegin = nullptr;
  onDrawEnd = nullptr;
  onMoveNext = nullptr;
  StopAllCoroutines();
}

}  // namespace qv
