// A timing probe that lasts one scope: GamePerf::Begin on construction, GamePerf::End on every
// way out of the scope, errors included, so that a failure in the timed work never leaves a
// probe open (an open probe would become the parent of every later one). Main thread only.
#pragma once

#include <string_view>

#include "services/game_perf.h"

namespace qv {

class GamePerfScope {
 public:
  explicit GamePerfScope(std::string_view key) { GamePerf::Begin(key); }
  ~GamePerfScope() { GamePerf::End(); }
  GamePerfScope(const GamePerfScope&) = delete;
  GamePerfScope& operator=(const GamePerfScope&) = delete;
};

}  // namespace qv
