// How a tween maps its clock onto [0, 1]: once (and then it ends), looping, back and forth,
// or clamped (holding the end while the clock runs on).
#pragma once

namespace qv::UAnimation {

enum class TweenMode { Once = 0, Loop = 1, PingPong = 2, Clamp = 3 };

}  // namespace qv::UAnimation
