// Random bytes from the operating system, for keys, blinding and identifiers. Any thread.
#pragma once

#include <cstdint>
#include <span>

namespace qv {

// Fills `out` with random bytes; false when the system gave none (the bytes are then undefined).
bool FillSystemRandom(std::span<uint8_t> out);

}  // namespace qv
