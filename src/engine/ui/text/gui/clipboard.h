// The system copy buffer: what a copy puts there a paste reads back. The engine keeps it in
// memory (one per engine); there is no other program to share it with. Main thread only.
#pragma once

#include <string>
#include <string_view>

namespace engine {

struct GUIUtility {
  static const std::string& systemCopyBuffer();
  // UTF-8; bytes that are not UTF-8 become U+FFFD.
  static void set_systemCopyBuffer(std::string_view text);
};

}  // namespace engine
