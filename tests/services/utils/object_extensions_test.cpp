/*
 * Checks conversions to integers and text, and a bounded append for lists. Integer conversion
 * falls back to 0 for whatever doesn't read as a whole number in range, so callers can't tell a
 * failed conversion from a real 0. No engine is needed: the calls work on plain values and
 * standard containers.
 */
#include "services/utils/object_extensions.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

#include "services/utils/collection_extension.h"

namespace {

using qv::ObjectExtensions;

enum class Mode : int32_t { A = 3, B = -7 };

TEST(ObjectExtensionsTest, IntegersComeFromTheTextForm) {
  struct Case {
    const char* text;
    int32_t asInt;
    int64_t asLong;
  };
  // The limits come in pairs: 2147483648 is one past the 32-bit maximum, so it gives 0 as an int
  // but survives as a long, and 9223372036854775808 is one past the 64-bit maximum and gives 0 for
  // both.
  const Case cases[] = {{"42", 42, 42},
                        {" -17 ", -17, -17},
                        {"+5", 5, 5},
                        {"4.2", 0, 0},
                        {"", 0, 0},
                        {"abc", 0, 0},
                        {"12abc", 0, 0},
                        {"+-1", 0, 0},
                        {"2147483647", 2147483647, 2147483647},
                        {"2147483648", 0, 2147483648},
                        {"-9223372036854775808", 0, INT64_MIN},
                        {"9223372036854775808", 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(ObjectExtensions::ToInt(std::string_view(c.text)), c.asInt) << c.text;
    EXPECT_EQ(ObjectExtensions::ToLong(std::string_view(c.text)), c.asLong) << c.text;
  }
  EXPECT_EQ(ObjectExtensions::ToInt(42.0), 42);
  // A fraction isn't truncated to 4; like the text "4.2" it gives 0, while 42.0 above counts as
  // whole.
  EXPECT_EQ(ObjectExtensions::ToInt(4.2), 0);
  EXPECT_EQ(ObjectExtensions::ToInt(int64_t{5'000'000'000}), 0);
  EXPECT_EQ(ObjectExtensions::ToLong(int64_t{5'000'000'000}), 5'000'000'000);
  EXPECT_EQ(ObjectExtensions::ToInt(true), 0);
  EXPECT_EQ(ObjectExtensions::ToInt(Mode::B), -7);
  EXPECT_EQ(ObjectExtensions::ToInt(Mode::A), 3);
}

TEST(ObjectExtensionsTest, Texts) {
  EXPECT_EQ(ObjectExtensions::ToNotNullString(static_cast<const char*>(nullptr)), "");
  EXPECT_EQ(ObjectExtensions::ToNotNullString(""), "");
  EXPECT_EQ(ObjectExtensions::ToNotNullString(std::string("x")), "x");
  // Doubled braces come out of a format call as single literal ones, so {0} isn't taken for a
  // placeholder.
  EXPECT_EQ(ObjectExtensions::ToFormatSafeString("a{0}b"), "a{{0}}b");
  EXPECT_EQ(ObjectExtensions::ToFormatSafeString("}{"), "}}{{");
  EXPECT_EQ(ObjectExtensions::ToFormatSafeString(""), "");
}

TEST(CollectionExtensionTest, KeepsAtMostMaxByDroppingTheFirst) {
  std::vector<int> list{1, 2, 3};
  // The list already holds 3 of at most 3, so the 1 goes and 4 is appended. With a maximum of 5
  // the next call drops nothing; with 2 it still drops a single item, leaving four.
  qv::CollectionExtension::Add(&list, 4, 3);
  EXPECT_EQ(list, (std::vector<int>{2, 3, 4}));
  qv::CollectionExtension::Add(&list, 5, 5);
  EXPECT_EQ(list, (std::vector<int>{2, 3, 4, 5}));
  qv::CollectionExtension::Add(&list, 6, 2);
  EXPECT_EQ(list, (std::vector<int>{3, 4, 5, 6})) << "one item at most per call";
  std::deque<std::string> names;
  qv::CollectionExtension::Add(&names, "a", 0);
  EXPECT_EQ(names, (std::deque<std::string>{"a"})) << "an empty list has nothing to drop";
  // A null list is accepted; the test passes if the call returns.
  qv::CollectionExtension::Add(static_cast<std::vector<int>*>(nullptr), 1, 3);
}

}  // namespace
