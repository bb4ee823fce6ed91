/*
 * Exercises PacketQueue, which lets one item at a time through to its send action. TrySend passes
 * an item on at once when the queue is idle and otherwise stores it; whoever finishes a send must
 * call TrySendNext, which passes on the next item or makes the queue idle again. Close returns the
 * stored items and makes later calls fail. The last test runs four producers against a separate
 * completing thread.
 */
#include "net/packet_queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <vector>

#include "net/messages.h"

namespace {

using namespace qv::Assets::Network;

SendingItem Item(int32_t id) { return SendingItem{std::make_shared<Request>(id, 1, Bytes{}), nullptr}; }

TEST(PacketQueue, OneInFlightTheRestInOrder) {
  std::vector<int32_t> sent;
  PacketQueue queue([&](SendingItem item) { sent.push_back(item.Request->MessageId()); });
  for (int32_t id = 1; id <= 3; ++id) {
    SendingItem item = Item(id);
    EXPECT_TRUE(queue.TrySend(item));
  }
  EXPECT_EQ(sent, (std::vector<int32_t>{1})) << "the first goes at once, the others wait";
  EXPECT_TRUE(queue.TrySendNext());
  EXPECT_TRUE(queue.TrySendNext());
  EXPECT_EQ(sent, (std::vector<int32_t>{1, 2, 3}));
  EXPECT_TRUE(queue.TrySendNext()) << "nothing queued: back to idle";
  SendingItem fourth = Item(4);
  EXPECT_TRUE(queue.TrySend(fourth));
  EXPECT_EQ(sent.back(), 4) << "idle again, so it goes at once";
}

TEST(PacketQueue, CloseHandsBackWhatWaited) {
  int sent = 0;
  PacketQueue queue([&](SendingItem) { ++sent; });
  for (int32_t id = 1; id <= 3; ++id) {
    SendingItem item = Item(id);
    queue.TrySend(item);
  }
  PacketQueue::CloseResult closed = queue.Close();
  // Item 1 was never completed with TrySendNext, so the queue is still sending. That item is not
  // among the returned ones: its result is up to whoever is sending it.
  EXPECT_EQ(closed.BeforeState, PacketQueue::SENDING);
  ASSERT_EQ(closed.Items.size(), 2u);
  EXPECT_EQ(closed.Items[0].Request->MessageId(), 2);
  EXPECT_EQ(closed.Items[1].Request->MessageId(), 3);

  SendingItem late = Item(9);
  EXPECT_FALSE(queue.TrySend(late));
  EXPECT_NE(late.Request, nullptr) << "a refused item stays with the caller";
  EXPECT_FALSE(queue.TrySendNext());
  // A repeated close reports CLOSED and no items, so a caller can tell that another call came
  // first and no item is handed back twice.
  PacketQueue::CloseResult again = queue.Close();
  EXPECT_EQ(again.BeforeState, PacketQueue::CLOSED);
  EXPECT_TRUE(again.Items.empty());
  EXPECT_EQ(sent, 1);
}

TEST(PacketQueue, ClosingAnIdleQueue) {
  PacketQueue queue([](SendingItem) {});
  EXPECT_EQ(queue.Close().BeforeState, PacketQueue::IDLE);
}

TEST(PacketQueue, RequiresASendAction) {
  try {
    PacketQueue queue(nullptr);
    FAIL();
  } catch (const std::invalid_argument& e) {
    EXPECT_STREQ(e.what(), "sendAction");
  }
}

TEST(PacketQueue, ProducersRacingTheSenderLoseNothingAndKeepTheirOrder) {
  constexpr int kProducers = 4;
  constexpr int kPerProducer = 2000;
  std::mutex mutex;
  std::vector<int32_t> inFlight;  // handed to the "socket", completed by the sender thread
  std::vector<int32_t> sent;
  std::atomic<bool> stop{false};
  PacketQueue queue([&](SendingItem item) {
    std::lock_guard lock(mutex);
    inFlight.push_back(item.Request->MessageId());
  });
  std::thread sender([&] {
    for (;;) {
      bool had = false;
      {
        std::lock_guard lock(mutex);
        if (!inFlight.empty()) {
          // The queue releases the next item only after TrySendNext, so at most one element is
          // here and taking the back cannot change the order.
          sent.push_back(inFlight.back());
          inFlight.pop_back();
          had = true;
        }
      }
      if (had) {
        // Called after the mutex is released: TrySendNext may run the send action on this thread,
        // and that action locks the same mutex.
        queue.TrySendNext();
      } else if (stop) {
        return;
      } else {
        std::this_thread::yield();
      }
    }
  });
  std::vector<std::thread> producers;
  for (int p = 0; p < kProducers; ++p)
    producers.emplace_back([&, p] {
      for (int i = 0; i < kPerProducer; ++i) {
        // The id encodes its producer: item 4 of producer 2 is 2 * 2000 + 4 = 4004, and 4004 /
        // 2000 gives 2 again.
        SendingItem item = Item(p * kPerProducer + i);
        ASSERT_TRUE(queue.TrySend(item));
      }
    });
  for (auto& t : producers) t.join();
  // The sender leaves once it sees stop with nothing in flight, so stop may be set only after all
  // 8,000 items are recorded. The lock is taken afresh each round to let the sender in.
  for (;;) {
    std::lock_guard lock(mutex);
    if (static_cast<int>(sent.size()) == kProducers * kPerProducer) break;
  }
  stop = true;
  sender.join();

  // Order is promised only within one producer; items of different producers may interleave
  // freely.
  std::map<int, int> last;
  for (int32_t id : sent) {
    int producer = id / kPerProducer;
    auto it = last.find(producer);
    if (it != last.end()) {
      EXPECT_LT(it->second, id) << "producer " << producer << " out of order";
    }
    last[producer] = id;
  }
  EXPECT_EQ(sent.size(), static_cast<size_t>(kProducers * kPerProducer));
}

}  // namespace
