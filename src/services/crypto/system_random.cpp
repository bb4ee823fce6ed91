/*
 * Fills a span from getrandom, looping because a call may be interrupted or return fewer bytes
 * than asked.
 */
#include "services/crypto/system_random.h"

#include <sys/random.h>

#include <cerrno>

namespace qv {

bool FillSystemRandom(std::span<uint8_t> out) {
  while (!out.empty()) {
    const ssize_t got = getrandom(out.data(), out.size(), 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    out = out.subspan(static_cast<size_t>(got));
  }
  return true;
}

}  // namespace qv
