/*
 * Forwards notification calls to AndroidCustomer and keeps one lazily made backend in the current
 * engine's module. Making that backend already unregisters the game's ids.
 */
#include "platform/local_notify.h"

#include <algorithm>
#include <climits>

#include "engine/core/engine.h"
#include "platform/android_customer.h"
#include "platform/game_sdk.h"

namespace qv {

namespace {
struct Backend {
  explicit Backend(engine::Engine&) {}
  std::unique_ptr<INotification> _instance;
};
}  // namespace

AndroidNotification::AndroidNotification() { ClearAll(); }

void AndroidNotification::Register(int32_t id, const std::string& /*title*/, const std::string& content,
                                   int32_t timeDelay, bool /*repeat*/) {
  AndroidCustomer::INSTANCE().RegisterLocalNotify(id, content, timeDelay);
}

void AndroidNotification::Unregister(int32_t id) { AndroidCustomer::INSTANCE().UnregisterLocalNotify(id); }

void AndroidNotification::ClearAll() {
  // Ids past the largest int do not exist: a huge count ends there instead of overflowing.
  const int32_t last = kFirstEventId + std::min(GameSDK::notifyEventCount(), INT32_MAX - kFirstEventId) - 1;
  // A count of 3 makes last 1002, so 1000 to 1002 are unregistered; a count of 0 makes it 999 and
  // the loop does not run. The cap keeps last below INT32_MAX, so ++id cannot overflow.
  for (int32_t id = kFirstEventId; id <= last; ++id) Unregister(id);
}

INotification& LocalNotifyManager::INSTANCE() {
  std::unique_ptr<INotification>& backend = engine::Engine::Current().Module<Backend>()._instance;
  if (!backend) backend = std::make_unique<AndroidNotification>();
  return *backend;
}

}  // namespace qv
