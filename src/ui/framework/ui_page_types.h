// How pages enter their level's stack, how back and escape treat them, and when they unload.
// The values are stored in templates.
#pragma once

#include <cstdint>
#include <string>

namespace qv {

enum class UIPageShowType : int32_t {
  Single = 0,    // the level's previous top page is hidden and stays in the stack
  Additive = 1,  // the previous top page stays shown
  Replace = 2,   // the previous top page is hidden and removed from the stack
};

enum class UIPageBackType : int32_t {
  Support = 0,             // back and escape leave the page
  NonSupportNonBlock = 1,  // the page never counts as the top page
  NonSupportBlock = 2,     // the page counts as the top page, but back does not leave it
};

enum class UIPageUnLoadType : int32_t {
  Auto = 0,  // the scene's cache may destroy the page once it is hidden and evicted
  Never = 1,
  WhenPop = 2,   // destroyed when popped from its stack
  WhenHide = 3,  // destroyed when its hide ends
};

// One entry of a level's page stack.
struct UIPageStackInfo {
  std::string pageUrl;
  UIPageBackType backType = UIPageBackType::Support;
};

// The name of a show type, as the stack log writes it.
const char* ShowTypeName(UIPageShowType type);

}  // namespace qv
