/*
 * Turns a state into its name by using its number as a table index (3 gives "FAILED"), so the
 * table must keep the order of the enumeration.
 */
#include "resources/downloads/game_res_download_state.h"

#include <array>

namespace qv {

std::string_view GameResDownloadStateName(GameResDownloadState state) {
  static constexpr std::array<std::string_view, 7> kNames = {"WAITING", "DOWNLOADING", "SUCCESS", "FAILED",
                                                             "STOP",    "PAUSE",       "CANCEL"};
  const auto index = static_cast<int32_t>(state);
  if (index < 0 || index >= static_cast<int32_t>(kNames.size())) return "UNKNOWN";
  return kNames[static_cast<size_t>(index)];
}

}  // namespace qv
