// The states a download reports to its owner's callback, as numbers (scripts see the numbers).
#pragma once

#include <cstdint>
#include <string_view>

namespace qv {

enum class GameResDownloadState : int32_t {
  WAITING = 0,
  DOWNLOADING = 1,
  SUCCESS = 2,
  FAILED = 3,
  STOP = 4,
  PAUSE = 5,
  CANCEL = 6,
};

// The enumeration name of a state ("DOWNLOADING"); "UNKNOWN" for a number outside the enumeration.
std::string_view GameResDownloadStateName(GameResDownloadState state);

}  // namespace qv
