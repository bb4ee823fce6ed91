/*
 * Holds the one shared access, created empty on first use.
 */
#include "ui/widgets/effect_group_access.h"

namespace qv {

EffectGroupAccess& EffectGroupAccess::current() {
  static EffectGroupAccess access;
  return access;
}

}  // namespace qv
