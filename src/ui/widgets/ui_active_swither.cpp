/*
 * Joins the conditions with a logical or: the first that holds shows the object, and the time
 * condition, read last, gives the answer when none of the others held. Awake applies that answer
 * to the object before it fires the matching event, so listeners run with the new active state
 * already set.
 */
#include "ui/widgets/ui_active_swither.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "engine/core/gameobject.h"
#include "services/database/game_local_db.h"
#include "services/time/u_game_time.h"
#include "services/utils/c_utils.h"

namespace qv {

namespace {

constexpr int kChinese = 2;

// Splits at the first bar, so the value may itself contain bars: "a|b|c" compares the value stored
// under "a" with "b|c".
bool StoreHolds(const std::string& keyValue) {
  const size_t bar = keyValue.find('|');
  if (bar == std::string::npos) return false;  // no value to compare with: unset
  GameLocalDB* db = GameLocalDB::INSTANCE();
  return db != nullptr && db->GetValue(keyValue.substr(0, bar)) == keyValue.substr(bar + 1);
}

}  // namespace

bool UIActiveSwither::Decide() const {
  if (isUIReleaseActive || (targetActiveLanguage == kChinese && CUtils::IsCNVersion())) return true;
  const std::string& identifier = engine::Application::identifier();
  if (std::any_of(_targetActivePackageList.begin(), _targetActivePackageList.end(),
                  [&](const std::string& entry) { return identifier.find(entry) != std::string::npos; }))
    return true;
  if (!_targetLocalDBKV.empty() && StoreHolds(_targetLocalDBKV)) return true;
  if (_targetTime == 0) return false;
  const int64_t now = UGameTime::INSTANCE().GetNowTime();
  // With 100 the object shows from second 100 on; with -100 it shows up to second 99.
  return _targetTime > 0 ? now >= _targetTime : now < -_targetTime;
}

void UIActiveSwither::Awake() {
  if (isUIDontDestroy) engine::DontDestroyOnLoad(gameObject());
  const bool active = Decide();
  gameObject()->SetActive(active);
  if (active)
    _activeEvent.Invoke();
  else
    _inActiveEvent.Invoke();
}

}  // namespace qv
