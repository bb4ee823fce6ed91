/*
 * Checks the pool that lends out socket buffers: the window of new and reused args, the order of
 * reuse and the limit on idle ones. Acquire gives the caller ownership, and Release takes it back
 * by move.
 */
#include "net/socket_args.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace qv::Assets::Network;

TEST(SocketAsyncEventArgsPool, NewArgsSpanTheirWholeBuffer) {
  SocketAsyncEventArgsPool pool(8192);
  auto args = pool.Acquire();
  EXPECT_EQ(args->BufferSize(), 8192);
  EXPECT_EQ(args->Offset(), 0);
  EXPECT_EQ(args->Count(), 8192);
}

TEST(SocketAsyncEventArgsPool, ReusedArgsComeBackWithTheirWholeWindow) {
  // A send leaves a short window (often with an offset) behind; a receive that reused it as it
  // was would read into a stale slice of the buffer.
  SocketAsyncEventArgsPool pool(8192);
  auto args = pool.Acquire();
  // Taken before the move, since args is null after Release.
  SocketAsyncEventArgs* raw = args.get();
  args->SetBuffer(100, 17);
  pool.Release(std::move(args));
  auto again = pool.Acquire();
  EXPECT_EQ(again.get(), raw) << "last released, first handed out";
  EXPECT_EQ(again->Offset(), 0);
  EXPECT_EQ(again->Count(), 8192);
}

TEST(SocketAsyncEventArgsPool, LastInFirstOut) {
  SocketAsyncEventArgsPool pool(16);
  auto a = pool.Acquire();
  auto b = pool.Acquire();
  SocketAsyncEventArgs* rawA = a.get();
  SocketAsyncEventArgs* rawB = b.get();
  pool.Release(std::move(a));
  pool.Release(std::move(b));
  // The temporary is destroyed at the end of the statement and does not go back to the pool, so
  // the next Acquire reaches A.
  EXPECT_EQ(pool.Acquire().get(), rawB);
  EXPECT_EQ(pool.Acquire().get(), rawA);
}

TEST(SocketAsyncEventArgsPool, AtMostTenThousandStayIdle) {
  SocketAsyncEventArgsPool pool(1);
  std::vector<std::unique_ptr<SocketAsyncEventArgs>> held;
  // All are acquired before any is released; otherwise Acquire would reuse an idle one and the
  // idle count could not grow to the limit.
  for (int i = 0; i < 10'001; ++i) held.push_back(pool.Acquire());
  for (int i = 0; i < 9'999; ++i) pool.Release(std::move(held[static_cast<size_t>(i)]));
  EXPECT_EQ(pool.IdleCount(), 9'999u);
  pool.Release(std::move(held[9'999]));
  EXPECT_EQ(pool.IdleCount(), 10'000u) << "with 9,999 idle it is pooled";
  pool.Release(std::move(held[10'000]));
  EXPECT_EQ(pool.IdleCount(), 10'000u) << "with 10,000 idle it is disposed";
}

}  // namespace
