// GameSDK: login and payment through the channel aggregator. These operations have no
// catch-all: a failure of the aggregator reaches the calling script.
#include <array>
#include <stdexcept>

#include "platform/game_quick_sdk.h"
#include "platform/game_sdk.h"
#include "services/time/date_time_extensions.h"

namespace qv {

namespace {

using quick::GameRoleInfo;

// The role keys in the wrapper's order, with QuickSetRoleData's rule (required: no fallback)
// and QuickPay's fallback.
struct RoleKey {
  const char* key;
  // A pointer to member lets the two loops below fill any field of a role from the same table.
  std::string GameRoleInfo::*field;
  const char* setRoleFallback;  // null: required
  const char* payFallback;
};

// The first eight rows are required when setting role data but have a fallback for a payment; from
// roleCreateTime on, both uses share the same fallback. A new key needs a row here and a larger
// array size.
constexpr std::array<RoleKey, 17> kRoleKeys = {{
    {"serverName", &GameRoleInfo::serverName, nullptr, "一服"},
    {"serverID", &GameRoleInfo::serverID, nullptr, "1"},
    {"gameRoleName", &GameRoleInfo::gameRoleName, nullptr, "游客"},
    {"gameRoleID", &GameRoleInfo::gameRoleID, nullptr, "1"},
    {"gameRoleBalance", &GameRoleInfo::gameRoleBalance, nullptr, "0"},
    {"vipLevel", &GameRoleInfo::vipLevel, nullptr, "1"},
    {"gameRoleLevel", &GameRoleInfo::gameRoleLevel, nullptr, "1"},
    {"partyName", &GameRoleInfo::partyName, nullptr, "天下第一帮"},
    {"roleCreateTime", &GameRoleInfo::roleCreateTime, "0", "0"},
    {"gameRoleGender", &GameRoleInfo::gameRoleGender, "男", "男"},
    {"gameRolePower", &GameRoleInfo::gameRolePower, "38", "38"},
    {"partyId", &GameRoleInfo::partyId, "1", "1"},
    {"professionId", &GameRoleInfo::professionId, "1", "1"},
    {"profession", &GameRoleInfo::profession, "战士", "战士"},
    {"partyRoleId", &GameRoleInfo::partyRoleId, "1", "1"},
    {"partyRoleName", &GameRoleInfo::partyRoleName, "帮主", "帮主"},
    {"friendlist", &GameRoleInfo::friendlist, "无", "无"},
}};

GameRoleInfo RoleForSetRoleData(const TextDictionary& table) {
  table.Entries();  // an absent table fails here
  GameRoleInfo role;
  for (const RoleKey& k : kRoleKeys) {
    // A key that is present with an empty text counts as given and takes no fallback.
    const std::string* value = table.Find(k.key);
    if (value == nullptr && k.setRoleFallback == nullptr)
      throw std::invalid_argument(std::string("QuickSetRoleData: the role table has no \"") + k.key + "\"");
    // The check above has already thrown where both the value and the fallback are missing, so a
    // null pointer never reaches this assignment.
    role.*k.field = value != nullptr ? *value : k.setRoleFallback;
  }
  return role;
}

// No key is required here: a table without "vipLevel" pays with level "1", where
// RoleForSetRoleData would throw.
GameRoleInfo RoleForPay(const TextDictionary& table) {
  GameRoleInfo role;
  for (const RoleKey& k : kRoleKeys) {
    const std::string* value = table.Find(k.key);
    role.*k.field = value != nullptr ? *value : k.payFallback;
  }
  return role;
}

}  // namespace

void GameSDK::QuickInit() { QuickSDK::init(); }

void GameSDK::QuickLogin(BoolTextCallBack onLoginCallBack, TextCallBack onLogoutCallBack) {
  GameQuickSdk* listener = quickSdk();
  // The callbacks live on the listener object and are set before the login starts, so its result
  // finds the new ones.
  listener->onLogin = std::move(onLoginCallBack);
  listener->onLogout = std::move(onLogoutCallBack);
  QuickSDK::login();
}

void GameSDK::QuickLogout(TextCallBack onLogoutCallBack) {
  // Replaces the logout callback given to QuickLogin; both share one slot.
  quickSdk()->onLogout = std::move(onLogoutCallBack);
  QuickSDK::logout();
}

bool GameSDK::QuickExit(TextCallBack onExitCallBack, bool forceExit) {
  quickSdk()->onExit = std::move(onExitCallBack);
  // False means that no exit was requested, because the channel has no exit dialog and the caller
  // did not force it. The callback stays stored even then.
  if (!forceExit && !QuickSDK::isChannelHasExitDialog()) return false;
  QuickSDK::exit();
  return true;
}

void GameSDK::QuickSetRoleData(int32_t type, const TextDictionary& luaRoleData) {
  // Built before the type is looked at, so a missing key throws before the aggregator is told
  // anything.
  GameRoleInfo role = RoleForSetRoleData(luaRoleData);
  if (type == 2) {
    QuickSDK::enterGame(role);
  } else if (type == 1) {
    // The current UTC time in seconds replaces whatever creation time the table or the fallback
    // gave. Types 2 and the rest keep the table's value.
    role.roleCreateTime = std::to_string(DateTimeExtensions::ToSecondsSinceEpoch(DateTimeExtensions::UtcNow()));
    QuickSDK::createRole(role);
  } else {
    QuickSDK::updateRole(role);
  }
}

void GameSDK::QuickPay(double price, double amount, int32_t count, const std::string& orderId,
                       const std::string& itemId, const std::string& itemName, const std::string& itemDesc,
                       const std::string& extraInfo, const std::string& quantifier, const std::string& callBackUrl,
                       IntTextCallBack onPayCallBack, const TextDictionary& luaRoleInfo) {
  // Stored before the order is built, so a payment that throws has already replaced the earlier
  // callback.
  quickSdk()->onPay = std::move(onPayCallBack);
  quick::OrderInfo order;
  order.goodsID = itemId;
  order.goodsName = itemName;
  order.goodsDesc = itemDesc;
  order.quantifier = quantifier;
  order.cpOrderID = orderId;
  order.callbackUrl = callBackUrl;
  order.extrasParams = extraInfo;
  // Money stays a double end to end.
  order.price = price;
  order.amount = amount;
  order.count = count;
  // Missing role keys are filled from the payment fallbacks, so an incomplete role table does not
  // stop the payment.
  QuickSDK::pay(order, RoleForPay(luaRoleInfo));
}

}  // namespace qv
