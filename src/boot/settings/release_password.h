// The release password of this build. It comes from build configuration that is never
// committed (the environment variable QV_RELEASE_PASSWORD when CMake configures, else
// "releasePassword" of config/local.json) and is empty when neither gives one. Never log it.
#pragma once

#include <string_view>

namespace qv {
std::string_view ConfiguredReleasePassword();
}
