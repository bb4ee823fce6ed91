// How the resource loaders read assets. Only Release reads anything in this build: None counts
// as Release, and Direct and LocalSimulation (editor modes) load nothing.
#pragma once

#include <cstdint>

namespace qv {

enum class GameResLoadMode : int32_t { None = 0, Direct = 1, LocalSimulation = 2, Release = 3 };

// The mode an operation runs in: None becomes Release.
constexpr GameResLoadMode EffectiveLoadMode(GameResLoadMode mode) {
  return mode == GameResLoadMode::None ? GameResLoadMode::Release : mode;
}

}  // namespace qv
