// The lock-free send queue of a connection: at most one item is in flight, and items leave in
// the order they entered. Any thread may offer items; only the sender of the item in flight
// asks for the next one. The states ENQUEUE and DEQUEUE are held for one queue operation only.
#pragma once

#include <atomic>
#include <cstdint>
#include <deque>
#include <functional>
#include <memory>
#include <vector>

#include "net/messages.h"
#include "net/packet.h"

namespace qv::Assets::Network {

// A request and its packet, on their way to the socket.
struct SendingItem {
  std::shared_ptr<Interface::IRequest> Request;
  std::unique_ptr<Interface::IPacket> Packet;
};

class PacketQueue {
 public:
  static constexpr int32_t IDLE = 1;
  static constexpr int32_t SENDING = 2;
  static constexpr int32_t ENQUEUE = 3;
  static constexpr int32_t DEQUEUE = 4;
  static constexpr int32_t CLOSED = 5;

  struct CloseResult {
    int32_t BeforeState = CLOSED;    // the state that closing replaced
    std::vector<SendingItem> Items;  // still queued, in order
  };

  // Starts sending one item; called on the thread that made the item the one in flight.
  using SendAction = std::function<void(SendingItem)>;

  // Throws std::invalid_argument("sendAction") for an empty action.
  explicit PacketQueue(SendAction sendAction);

  // Sends `item` at once when nothing is in flight, else queues it. False only when the queue
  // is closed; `item` is then left with the caller.
  bool TrySend(SendingItem& item);
  // The sender of the item in flight is done with it: sends the next queued item, if any.
  // False only when the queue is closed.
  bool TrySendNext();
  // Closes the queue for good and hands back what was still queued.
  CloseResult Close();

 private:
  // Waits out a thread that holds ENQUEUE or DEQUEUE for one queue operation.
  static void Backoff(int& spins);

  std::atomic<int32_t> _state{IDLE};
  std::deque<SendingItem> _queue;  // touched only by the thread that moved the state out of IDLE/SENDING
  SendAction _sendAction;
};

}  // namespace qv::Assets::Network
