// Narrowing of integers that clamps to the target's range instead of wrapping.
#pragma once

#include <limits>
#include <type_traits>
#include <utility>

namespace qv {

template <class To, class From>
requires std::is_integral_v<To> && std::is_integral_v<From>
constexpr To SaturatingCast(From value) {
  if (std::cmp_less(value, std::numeric_limits<To>::min())) return std::numeric_limits<To>::min();
  if (std::cmp_greater(value, std::numeric_limits<To>::max())) return std::numeric_limits<To>::max();
  return static_cast<To>(value);
}

}  // namespace qv
