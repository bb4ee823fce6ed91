/*
 * Runs once in Awake: the first selector in list order whose packageID matches wins and hides
 * later matches.
 */
#include "ui/widgets/ui_package_switcher.h"

#include "engine/core/facades.h"

namespace qv {

void UIPackageSwitcher::Awake() {
  const std::string& identifier = engine::Application::identifier();
  for (UIPackageSelector& selector : selectorList) {
    if (identifier.find(selector.packageID) != std::string::npos) {
      selector.selectEvent().Invoke();
      return;
    }
  }
}

}  // namespace qv
