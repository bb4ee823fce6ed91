/*
 * Compiles the password into the program; a build without the macro stops here.
 */
#include "boot/settings/release_password.h"

#ifndef QV_RELEASE_PASSWORD
#error "QV_RELEASE_PASSWORD is defined by src/boot/CMakeLists.txt"
#endif

namespace qv {
std::string_view ConfiguredReleasePassword() { return QV_RELEASE_PASSWORD; }
}  // namespace qv
