/*
 * Serialises sending with one atomic state that is both status and lock. TrySend either claims
 * IDLE and sends, or appends behind the item in flight; TrySendNext then passes the SENDING state
 * from item to item until the queue is empty. Close ends both, and no transition leaves CLOSED.
 */
#include "net/packet_queue.h"

#include <chrono>
#include <stdexcept>
#include <thread>

namespace qv::Assets::Network {

PacketQueue::PacketQueue(SendAction sendAction) : _sendAction(std::move(sendAction)) {
  if (!_sendAction) throw std::invalid_argument("sendAction");
}

void PacketQueue::Backoff(int& spins) {
  // A queue operation takes well under a microsecond: yield first, sleep only when the holder
  // has been descheduled.
  if (++spins < 64) {
    std::this_thread::yield();
  } else {
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
}

bool PacketQueue::TrySend(SendingItem& item) {
  int spins = 0;
  for (;;) {
    int32_t state = _state.load(std::memory_order_acquire);
    switch (state) {
      case IDLE:
        // The weak exchange may fail even when the state matches; the loop then just reads the
        // state again. The item is moved only after a success, so a false return leaves it intact.
        if (_state.compare_exchange_weak(state, SENDING, std::memory_order_acq_rel)) {
          _sendAction(std::move(item));
          return true;
        }
        break;
      case SENDING:
        if (_state.compare_exchange_weak(state, ENQUEUE, std::memory_order_acq_rel)) {
          _queue.push_back(std::move(item));
          _state.store(SENDING, std::memory_order_release);
          return true;
        }
        break;
      case CLOSED:
        return false;
      default:
        Backoff(spins);
        break;
    }
  }
}

bool PacketQueue::TrySendNext() {
  int spins = 0;
  for (;;) {
    int32_t state = _state.load(std::memory_order_acquire);
    switch (state) {
      case SENDING:
        if (_state.compare_exchange_weak(state, DEQUEUE, std::memory_order_acq_rel)) {
          if (_queue.empty()) {
            _state.store(IDLE, std::memory_order_release);
            return true;
          }
          SendingItem next = std::move(_queue.front());
          _queue.pop_front();
          // The state must be SENDING again before the action runs: others can then enqueue
          // meanwhile, and an action that calls TrySendNext itself does not wait forever on
          // DEQUEUE.
          _state.store(SENDING, std::memory_order_release);
          _sendAction(std::move(next));
          return true;
        }
        break;
      case CLOSED:
        return false;
      default:
        Backoff(spins);
        break;  // ENQUEUE; IDLE and DEQUEUE do not occur: only the sender in flight calls this
    }
  }
}

PacketQueue::CloseResult PacketQueue::Close() {
  int spins = 0;
  for (;;) {
    int32_t state = _state.load(std::memory_order_acquire);
    switch (state) {
      case IDLE:
      case SENDING:
        if (_state.compare_exchange_weak(state, CLOSED, std::memory_order_acq_rel)) {
          // With CLOSED set, other calls return without touching _queue, so it can be emptied
          // here. A BeforeState of SENDING means one more item is in flight that Items does not
          // contain.
          CloseResult result{state, {}};
          result.Items.reserve(_queue.size());
          for (auto& item : _queue) result.Items.push_back(std::move(item));
          _queue.clear();
          return result;
        }
        break;
      case CLOSED:
        return {};
      default:
        Backoff(spins);
        break;
    }
  }
}

}  // namespace qv::Assets::Network
