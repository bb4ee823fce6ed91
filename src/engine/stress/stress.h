// The stress build (CMake option QV_STRESS, `./x stress`): every socket, reader and loader
// works in slices of a few bytes, so that each message arrives in fragments, each send is
// partial and each read loop turns many times; and the Lua allocator can be told to fail (see
// engine/luart/lua_allocation_faults.h). Regular builds keep their sizes.
#pragma once

#include <algorithm>
#include <cstddef>

namespace engine {

#ifdef QV_STRESS
inline constexpr bool kStressBuild = true;
#else
inline constexpr bool kStressBuild = false;
#endif

// The slice size of the stress build.
inline constexpr size_t kStressChunkBytes = 7;

// A buffer or slice size: `normal`, or a few bytes in the stress build.
constexpr size_t IoChunk(size_t normal) { return kStressBuild ? std::min(normal, kStressChunkBytes) : normal; }

}  // namespace engine
