/*
 * Gives CUtils a device id source that looks up GameSDK when run.
 */
#include "platform/platform_hooks.h"

#include "platform/game_sdk.h"
#include "services/utils/c_utils.h"

namespace qv {

void InstallPlatformHooks() {
  CUtils::SetDeviceIdSource([] { return GameSDK::INSTANCE()->GetDeviceID(); });
}

}  // namespace qv
