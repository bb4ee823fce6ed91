/*
 * Checks that callbacks compare by identity, not by what they do: a copy equals its source, a
 * second lambda with the same body does not, and wrapping a null function gives an empty callback.
 */
#include "services/queue/callback.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

TEST(CallbackTest, CopiesShareAnIdentityAndNullFunctionsGiveNone) {
  int calls = 0;
  qv::Action a = [&] { ++calls; };
  qv::Action copy = a;
  qv::Action other = [&] { ++calls; };
  EXPECT_TRUE(a == copy);
  EXPECT_FALSE(a == other);
  copy();
  EXPECT_EQ(calls, 1);

  EXPECT_FALSE(qv::Action(std::function<void()>()));
  void (*none)() = nullptr;
  EXPECT_FALSE(qv::Action(none));
  EXPECT_TRUE(qv::Action() == nullptr);

  qv::Callback<float(int)> twice = [](int x) { return 2.f * static_cast<float>(x); };
  EXPECT_EQ(twice(3), 6.f);
}

}  // namespace
