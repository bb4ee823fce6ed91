/*
 * Checks a number formatter whose pattern sets the least and greatest digits shown and keeps other
 * text as it is.
 */
#include "designer/number_format.h"

#include <gtest/gtest.h>

namespace {

TEST(NumberFormatTest, PatternsOfZerosHashesAndAPoint) {
  struct Case {
    double value;
    const char* pattern;
    const char* shown;
  };
  // Halves round away from zero: 0.125 gives 0.13 and 2.5 gives 3, not the even neighbour. A value
  // that rounds to zero loses its minus sign.
  const Case cases[] = {
      {3.5, "00.00", "03.50"},
      {123.456, "00.00", "123.46"},
      {0, "00.00", "00.00"},
      {-3.5, "00.00", "-03.50"},
      {-0.001, "00.00", "00.00"},
      {2.345, "0.00", "2.35"},
      {0.125, "0.00", "0.13"},
      {1.5, "0", "2"},
      {2.5, "0", "3"},
      {1.2, "0.##", "1.2"},
      {1, "0.##", "1"},
      {0.5, "#.##", ".5"},
      {12.5, "Lv 00", "Lv 13"},
      {7, "0.0 s", "7.0 s"},
      {1e6, "00.00", "1000000.00"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    EXPECT_EQ(qv::UDesign::FormatNumber(c.value, c.pattern), c.shown) << c.value;
  }
}

}  // namespace
