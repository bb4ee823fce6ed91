// Platform result messages: how the Java side answers. A message names a scene object, one of
// its receivers and carries one text; the engine delivers it on the main thread, in the order
// sent, from the frame after it was sent. Only components that offer receivers
// (PlatformMessageReceiver) can be reached, and only by names that begin with "On": a message
// is never turned into a call of an arbitrary method. A message that reaches no receiver is
// refused with an error line that names the object and the receiver (never the text, which may
// carry tokens). Send may be called from any thread; delivery is the main thread's.
#pragma once

#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Engine;

struct PlatformMessage {
  std::string target;    // name of the scene object
  std::string receiver;  // name of the receiver on one of its components
  std::string text;
  friend bool operator==(const PlatformMessage&, const PlatformMessage&) = default;
};

// What a component offers to platform result messages: a fixed set of named receivers.
class PlatformMessageReceiver {
 public:
  // Runs the receiver called `name` with `text`; false when this component has none of that
  // name. Exceptions a receiver lets through are logged by the delivery.
  virtual bool ReceivePlatformMessage(std::string_view name, const std::string& text) = 0;

 protected:
  ~PlatformMessageReceiver() = default;
};

class PlatformMessages {
 public:
  // Made by Current through the engine; delivers once per frame.
  explicit PlatformMessages(Engine& engine);
  // The current engine's queue (main thread; keep the reference to send from other threads).
  static PlatformMessages& Current();

  // Queues a message for delivery on the main thread. Any thread.
  void Send(std::string target, std::string receiver, std::string text);
  // Messages queued and not yet delivered. Any thread.
  size_t pending() const;

  // Whether `name` may name a receiver at all: it begins with "On".
  static bool IsReceiverName(std::string_view name);

 private:
  void Deliver();
  void DeliverOne(const PlatformMessage& message);

  Engine& engine_;
  mutable std::mutex mutex_;
  std::vector<PlatformMessage> queue_;       // guarded by mutex_
  std::vector<PlatformMessage> delivering_;  // main thread; swapped with queue_ to keep its storage
};

}  // namespace engine
