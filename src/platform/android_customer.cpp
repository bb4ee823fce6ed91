#include "platform/android_customer.h"

#include "engine/core/engine.h"

namespace qv {

AndroidCustomer::AndroidCustomer(engine::Engine&) {}

AndroidCustomer& AndroidCustomer::INSTANCE() { return engine::Engine::Current().Module<AndroidCustomer>(); }

const engine::AndroidJavaClass& AndroidCustomer::Handle(std::optional<engine::AndroidJavaClass>& slot,
                                                        const char* className) {
  if (!slot) slot.emplace(className);
  return *slot;
}

std::string AndroidCustomer::GetDeviceID() {
  return Handle(_classUtils, ANDROID_UTILS_CLASS_NAME).CallStatic<std::string>("getDeviceID");
}

}  // namespace qv
