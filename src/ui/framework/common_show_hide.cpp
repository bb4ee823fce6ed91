/*
 * Switches the object's own active flag and then raises the matching event; the toggle reads
 * activeSelf, so an inactive parent does not affect its choice.
 */
#include "ui/framework/common_show_hide.h"

#include "engine/core/gameobject.h"

namespace qv {

void CommonShowHide::Show() {
  gameObject()->SetActive(true);
  _onShow.Invoke();
}

void CommonShowHide::Hide() {
  gameObject()->SetActive(false);
  _onHide.Invoke();
}

void CommonShowHide::AutoChangeState() {
  if (gameObject()->activeSelf()) {
    Hide();
  } else {
    Show();
  }
}

void CommonShowHide::OnDestroy() {
  _onShow.RemoveAllListeners();
  _onHide.RemoveAllListeners();
}

}  // namespace qv
