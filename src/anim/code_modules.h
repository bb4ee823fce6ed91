// The names of the program's own two code modules, as stored type and function names give
// them ("module/type/method", "type, module"): the main module first, the first-pass module
// second, which is also the order of the fallback search.
#pragma once

#include <string_view>

namespace qv::UAnimation {

inline constexpr std::string_view kMainCodeModule = "Quorvan";
inline constexpr std::string_view kFirstPassCodeModule = "Quorvan.FirstPass";

}  // namespace qv::UAnimation
