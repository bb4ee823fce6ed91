/*
 * Checks two rules that work on text alone: how a short resource path is put under a default
 * folder, and which bundle names may serve as relative file paths.
 */
#include "resources/res_paths.h"

#include <gtest/gtest.h>

namespace {

using qv::ApplyResPathRule;
using qv::IsSafeBundleName;

// A path need not begin with the folder to be left alone: "Packages/Assets/x" and "x/Assets/Game"
// stay as they are too.
TEST(ResPathRuleTest, ShortPathsGoUnderTheFolderAndProjectPathsStay) {
  struct Case {
    const char* path;
    const char* folder;
    const char* expected;
  };
  const Case cases[] = {
      {"ui/main", "Assets/Game", "Assets/Game/ui/main"},
      {"ui/main", "Assets/Art", "Assets/Art/ui/main"},
      {"Assets/Other/x", "Assets/Game", "Assets/Other/x"},
      {"Packages/Assets/x", "Assets/Game", "Packages/Assets/x"},
      {"x/Assets/Game", "Assets/Game", "x/Assets/Game"},
      {"assets/game/ui/main", "Assets/Game", "Assets/Game/assets/game/ui/main"},  // case-sensitive
      {"ui/main", "", "ui/main"},  // every text contains the empty folder
      {"", "Assets/Game", "Assets/Game/"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ApplyResPathRule(c.path, c.folder), c.expected) << c.path << " in " << c.folder;
    // A second pass must change nothing, so callers may apply the rule to a path that has already
    // been through it. "ui/main" becomes "Assets/Game/ui/main", which then stays.
    EXPECT_EQ(ApplyResPathRule(ApplyResPathRule(c.path, c.folder), c.folder), c.expected) << "twice: " << c.path;
  }
}

// The old content must be replaced, not added to, both when the folder is put in front and when
// the path is taken over unchanged.
TEST(ResPathRuleTest, TheBufferFormReusesItsBuffer) {
  std::string out = "left over from an earlier, much longer look-up";
  ApplyResPathRule("ui/main", "Assets/Game", out);
  EXPECT_EQ(out, "Assets/Game/ui/main");
  ApplyResPathRule("Assets/x", "Assets/Game", out);
  EXPECT_EQ(out, "Assets/x");
}

// Dots are judged by whole segments: "..a" and "a.." pass, while a segment that is just "." or
// ".." fails. Empty segments fail as well, which rules out "a//b", a trailing slash and a leading
// one.
TEST(SafeBundleNameTest, OnlyPlainRelativeNamesPass) {
  for (const char* good : {"ui", "lua_main", "ui/icons", "a.b", "..a", "a..", "Main"})
    EXPECT_TRUE(IsSafeBundleName(good)) << good;
  for (const char* bad :
       {"", "..", ".", "../x", "x/..", "x/../y", "/etc/passwd", "a\\b", "..\\x", "C:x", "a//b", "a/", "a\nb"})
    EXPECT_FALSE(IsSafeBundleName(bad)) << bad;
  // Without the explicit length the view would stop at the zero byte and test the harmless name
  // "a".
  EXPECT_FALSE(IsSafeBundleName(std::string_view("a\0b", 3)));
}

}  // namespace
