// A lottery wheel of light panels in a ring: one panel is lit at a time and the light runs
// round, speeding up, then slowing down, until it stops on the prize panel the scripts chose.
// Each step waits `delay` milliseconds of game time; the delay falls by upDelay for the
// speed-up steps and rises by downDelay after them, within [minDelay, maxDelay]. Reports the
// start, every step and the end. A draw started while one runs replaces it. Main thread only.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "services/queue/callback.h"

namespace qv {

class LotteryDraw : public engine::Behaviour {
 public:
  enum class RollType { One = 1, Ten = 2, Refresh = 3 };

  // Draws ending on panel prizeIndex (1..count).
  void OneTry(int prizeIndex);
  void TenTry(int prizeIndex);
  // Draws ending on the panel already lit (panel 1 when none is).
  void RefreshPnl();

  int Index() const { return _index; }
  // Above count gives 1.
  void set_Index(int index) { _index = index > count ? 1 : index; }

  Action onDrawBegin;
  Action onDrawEnd;
  Action onMoveNext;
  std::vector<engine::Ref<engine::GameObject>> lightPnls;
  float speedUpTime = 500;
  float speedDownTime = 300;
  int upTimes = 40;
  int downTimes = 5;
  float initDelay = 100;
  float upDelay = 20;
  float downDelay = 40;
  float minDelay = 10;
  float maxDelay = 1000;
  int count = 8;
  float delay = 0;
  int prize = 0;
  int times = 0;
  float curTime = 0;
  RollType rollType = RollType::One;

  // Steps of the speed-up phase of the current draw.
  int upStepCount() const { return _upTimes; }

  void Start() override;
  void OnDestroy() override;

 private:
  void Draw(RollType type, int prizeIndex, bool resetTimes);
  engine::Routine Run();
  void StepLight();
  // The lengths of the two phases, roughly, for whoever shows them.
  void EstimatePhases();

  int _upTimes = 0;
  int _index = 0;
  engine::Routine _running;
};

}  // namespace qv
