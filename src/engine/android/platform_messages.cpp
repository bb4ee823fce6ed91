/*
 * Queues text messages and hands them to scene objects once per frame. Send appends under the
 * mutex; the pump registered in the constructor runs Deliver, which swaps the queue out and passes
 * each message to DeliverOne. There the receiver name is checked, the object looked up by name,
 * and its components offered the message in turn.
 */
#include "engine/android/platform_messages.h"

#include <exception>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

PlatformMessages::PlatformMessages(Engine& engine) : engine_(engine) {
  engine_.AddPump([this] { Deliver(); });
}

PlatformMessages& PlatformMessages::Current() { return Engine::Current().Module<PlatformMessages>(); }

void PlatformMessages::Send(std::string target, std::string receiver, std::string text) {
  std::lock_guard lock(mutex_);
  queue_.push_back({std::move(target), std::move(receiver), std::move(text)});
}

size_t PlatformMessages::pending() const {
  std::lock_guard lock(mutex_);
  return queue_.size();
}

// The bare "On" is refused too, since at least one character must follow it.
bool PlatformMessages::IsReceiverName(std::string_view name) { return name.size() > 2 && name.starts_with("On"); }

void PlatformMessages::Deliver() {
  {
    // The lock covers only the swap, so a receiver may call Send during delivery without
    // deadlocking on the non-recursive mutex.
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return;
    delivering_.swap(queue_);
  }
  // Messages a receiver sends while this runs wait for the next frame.
  for (const PlatformMessage& message : delivering_) DeliverOne(message);
  delivering_.clear();
}

void PlatformMessages::DeliverOne(const PlatformMessage& message) {
  if (!IsReceiverName(message.receiver)) {
    Debug::LogError("Platform message to " + message.target + " refused: '" + message.receiver +
                    "' is not a receiver name");
    return;
  }
  GameObject* target = engine_.FindByName(message.target);
  if (target == nullptr) {
    Debug::LogWarning("Platform message " + message.receiver + " dropped: no object named " + message.target);
    return;
  }
  bool received = false;
  // By index: a receiver may add components to its own object.
  for (size_t i = 0; i < target->components().size(); ++i) {
    Component* component = target->components()[i].get();
    auto* receiver = component->destroyed() ? nullptr : dynamic_cast<PlatformMessageReceiver*>(component);
    if (receiver == nullptr) continue;
    try {
      // The call stands left of ||, so later components still get the message after one has taken
      // it.
      received = receiver->ReceivePlatformMessage(message.receiver, message.text) || received;
    } catch (const std::exception& e) {
      // A throwing receiver counts as having taken the message, which keeps the refusal below from
      // being logged as well.
      received = true;
      Debug::LogError("Platform message " + message.target + "." + message.receiver + " failed: " + e.what());
    } catch (...) {
      received = true;
      Debug::LogError("Platform message " + message.target + "." + message.receiver + " failed");
    }
  }
  if (!received)
    Debug::LogError("Platform message to " + message.target + " refused: it has no receiver " + message.receiver);
}

}  // namespace engine
