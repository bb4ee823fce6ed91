// The scripts' one door to the platform SDKs: a component on the scene object named and tagged
// "GameSDK", kept across scene loads. An operation stores the script's callbacks in the slot of
// its kind (a missing callback empties the slot), forwards one call to the Android SDK bridge
// (AndroidCustomer) or an SDK wrapper, and answers its result. Every forwarded call runs inside
// one catch-all: a failure is logged through QVDebug.LogError with the operation and the
// exception's text, handed to Firebase_LogSDKException, reported to the operation's success
// callback as a failure (where it takes one) and answered with the operation's fallback;
// nothing is raised to the caller. The exceptions are the channel aggregator's operations and
// the local notifications, whose failures reach the caller.
//
// Answers come back later as platform result messages to this object's receivers (names that
// begin with "On" and take one text; OnOppoExit ignores it), which invoke the stored callback.
// A receiver never clears its slot, so a second answer of a kind reaches the same callback.
// Purchases are the exception: each purchase that started waits for its own answer. An answer
// completes the oldest waiting purchase - of its product, when it is a store purchase record
// naming one ("productId") - and answers that no purchase waits for are dropped, so that a
// late or repeated answer never reaches a newer purchase's callback. Login, logout and exit
// receivers of the channels also write the SDK login state.
//
// Main thread only.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/android/platform_messages.h"
#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "platform/android_customer.h"
#include "platform/text_dictionary.h"
#include "services/queue/callback.h"

namespace qv {

class GameQuickSdk;

class GameSDK : public engine::Behaviour, public engine::PlatformMessageReceiver {
 public:
  static constexpr const char* kObjectName = "GameSDK";  // also its tag
  // The number of receivers (see ReceiverName).
  static constexpr size_t kReceiverCount = 73;

  // The callback shapes the operations take.
  using BoolTextCallBack = Callback<void(bool, const std::string&)>;
  using TextCallBack = Callback<void(const std::string&)>;
  using IntTextCallBack = Callback<void(int32_t, const std::string&)>;
  using IntBoolCallBack = Callback<void(int32_t, bool)>;
  using IntIntCallBack = Callback<void(int32_t, int32_t)>;
  using TextTextCallBack = Callback<void(const std::string&, const std::string&)>;
  using PermissionsCallBack = Callback<void(const std::vector<int32_t>&, const std::vector<bool>&)>;
  // The answer of a best-route race: the best route (empty for none), its index in the caller's
  // lists (-1), its ping time (-1), and every answered route with its time (-1: no answer).
  struct BestRoutCallBackTag;
  using BestRoutCallBack =
      Callback<void(const std::string& bestRout, int32_t bestRoutIndex, int32_t bestPingTime,
                    const std::vector<std::string>& pingUrlList, const std::vector<int32_t>& pingTimeList),
               BestRoutCallBackTag>;

  // One group of candidate routes of a race: urls, handicaps in milliseconds added to their
  // ping times, and their indexes in the caller's lists.
  struct RoutGroupInfo {
    std::vector<std::string> routUrlList;
    std::vector<int32_t> delayList;
    std::vector<int32_t> indexList;
  };

  // The live component; else the one on the object tagged "GameSDK" (added there when missing,
  // and that object kept across scene loads); else a new kept object "GameSDK" with that tag.
  static GameSDK* INSTANCE();

  // How many game notification ids (1000, 1001, ...) ClearAllLocalNotifies clears; per engine.
  static int32_t notifyEventCount();
  static void set_notifyEventCount(int32_t count);

  // Makes the channel aggregator's listener object.
  void Awake() override;

  // --- platform result messages --------------------------------------------------------------
  // The receiver called `name`, run with `text`; false for names that are no receiver.
  bool ReceivePlatformMessage(std::string_view name, const std::string& text) override;
  // Receiver `index` (below kReceiverCount) by index, for the script binding.
  void Receive(size_t index, const std::string& text);
  static std::string_view ReceiverName(size_t index);

  // --- device --------------------------------------------------------------------------------
  // The device identifier; the empty text when the call fails.
  std::string GetDeviceID();
  // The country code; "CN" when the call fails.
  std::string GetCountryCode();
  // The network operator's name; the empty text when the call fails.
  std::string GetNetOperatorName();
  // A native dialog with one button.
  void ShowMessageOK(const std::string& title, const std::string& message, const std::string& okText);
  // Opens `uri` in an activity; the Android side's own answer is dropped.
  void AndroidStartActivity(const std::string& uri, bool newTask);
  // Opens the chat group of `key` (letters, digits and '_'; anything else, and the empty key,
  // opens the default group of the build settings) through its deep link.
  void OpenAndroidQQGroup(const std::string& key);
  // The deep link OpenAndroidQQGroup opens for `key`.
  static std::string QQGroupLink(const std::string& key);

  // --- SDK login state: whether a channel login is in force and its last answer --------------
  bool IsSDKLogin() const { return _isSDKLogin; }
  const std::string& GetSDKLoginResponse() const { return _sdkLoginResponse; }
  void SetSDKLoginState(bool login, const std::string& result);
  bool isSDKLogin() const { return _isSDKLogin; }
  void set_isSDKLogin(bool login) { _isSDKLogin = login; }
  const std::string& sdkLoginResponse() const { return _sdkLoginResponse; }
  void set_sdkLoginResponse(std::string response) { _sdkLoginResponse = std::move(response); }

  // --- store billing, games services, Alipay, WeChat ----------------------------------------
  // Lists the products of `productList` (ids joined by "|"); false when the request failed.
  bool RequestProducts(const std::string& productList, BoolTextCallBack requestCallBack,
                       TextCallBack unConsumeCallBack);
  // Starts a purchase; false, and the callback answered with the failure, when it did not start.
  bool SendPayRequest(const std::string& productID, BoolTextCallBack payCallBack);
  bool SendConsumeRequest(const std::string& productID, const std::string& purchaseJson, const std::string& signature,
                          BoolTextCallBack consumeCallBack);
  void LoginGooglePlay();
  void LogoutGooglePlay();
  // False when the call fails.
  bool IsGooglePlayConnected();
  void ShowGooglePlayAchievement();
  void UnlockGooglePlayAchievement(const std::string& achievementID);
  void ShowGooglePlayLeaderBoard(const std::string& leaderBoardID);
  void SubmitGooglePlayLeaderBoardScore(const std::string& leaderBoardID, int32_t score);
  bool StartAlipay(const std::string& purchaseInfo, BoolTextCallBack payCallBack);
  void InitWXPay(const std::string& appID);
  bool StartWXPay(const std::string& purchaseInfo, BoolTextCallBack payCallBack);
  void InitWXShare(const std::string& appID, BoolTextCallBack wxShareCallBack);
  void WXShareImage(const std::string& imgFilePath, int32_t shareType, int32_t thumbWidth, int32_t thumbHeight);
  // Set by scripts: the signed-in games-service player changed (its JSON record).
  TextCallBack onGooglePlayProfileChanged;

  // --- channel aggregator (no catch-all: failures reach the caller) --------------------------
  void QuickInit();
  void QuickLogin(BoolTextCallBack onLoginCallBack, TextCallBack onLogoutCallBack);
  void QuickLogout(TextCallBack onLogoutCallBack);
  // False, doing nothing else, when `forceExit` is false and the channel has no exit dialog.
  bool QuickExit(TextCallBack onExitCallBack, bool forceExit);
  // Reports the role: type 2 entering the game, 1 a new role (created now), else an update.
  // Throws std::invalid_argument when a required key (or the table) is missing.
  void QuickSetRoleData(int32_t type, const TextDictionary& luaRoleData);
  // Pays; the role record falls back to placeholders where `luaRoleInfo` lacks keys.
  void QuickPay(double price, double amount, int32_t count, const std::string& orderId, const std::string& itemId,
                const std::string& itemName, const std::string& itemDesc, const std::string& extraInfo,
                const std::string& quantifier, const std::string& callBackUrl, IntTextCallBack onPayCallBack,
                const TextDictionary& luaRoleInfo);
  // The listener of the aggregator's answers (made with this component).
  GameQuickSdk* quickSdk();

  // --- direct channel SDKs --------------------------------------------------------------------
  void YJInit();
  void YJLogin(const std::string& param, BoolTextCallBack onLoginCallBack, TextCallBack onLogoutCallBack);
  void YJLogout(const std::string& param, TextCallBack onLogoutCallBack);
  void YJExit(TextCallBack onExitCallBack);
  void YJSetRoleData(const std::string& roleId, const std::string& roleName, const std::string& roleLevel,
                     const std::string& zoneId, const std::string& zoneName);
  // The pay callback gets 0 (paid), 1 (failed) or 2 (order number).
  void YJPay(int32_t price, const std::string& itemName, int32_t count, const std::string& callBackInfo,
             const std::string& callBackUrl, IntTextCallBack onPayCallBack);
  void YJSendEvent(const std::string& key, const std::string& jsonValue);

  void HMSInit();
  void HMSLogin(BoolTextCallBack loginCallBack);
  void HMSSetAccount(const std::string& accountName, const std::string& level, const std::string& serverInfo,
                     const std::string& sociaty);
  void HMSPay(const std::string& jsonPayInfo, BoolTextCallBack payCallBack);
  // The callback gets whether the player is an adult, as the store answers it.
  void HMSCheckCertification(bool needShow, TextCallBack callBack);
  void HMSShowCertification();

  void OppoInit(const std::string& appSecret);
  void OppoLogin(BoolTextCallBack loginCallBack);
  void OppoPay(const std::string& orderID, int32_t amount, const std::string& productName,
               const std::string& productDesc, const std::string& callBackUrl);
  // Sends nothing when `extMap` is absent.
  void OppoSetAccount(const std::string& userID, const std::string& userName, int32_t level, int32_t serverID,
                      const std::string& serverName, int32_t guankaID, const TextDictionary& extMap);
  void OppoExit(Action exitCallBack);
  void OppoCheckVerified(TextCallBack callBack);

  void UCInit(int32_t gameId, bool payHistory, bool userChange, bool debugMode);
  void UCLogin(BoolTextCallBack loginCallBack);
  // Clears the SDK login state, then logs out.
  void UCLogout();
  // Clears the SDK login state, then asks to exit.
  void UCExit(BoolTextCallBack exitCallBack);
  void UCSetAccount(const std::string& userId, const std::string& name, const std::string& level,
                    const std::string& createTime, const std::string& serverId);
  void UCPay(const std::string& jsonPayInfo);
  // Also stores the callback that the pay receivers answer.
  void UCPay(const std::string& jsonPayInfo, BoolTextCallBack payCallBack);

  void QihuInit();
  void QihuLogin(BoolTextCallBack loginCallBack);
  void QihuSwitchAccount(BoolTextCallBack loginCallBack);
  void QihuPay(const std::string& payInfo, int32_t payType, BoolTextCallBack payCallBack);
  void QihuSubmitRole(const std::string& json);
  void QihuExit(BoolTextCallBack callBack);
  void QihuDestroy();

  void TencentInit();
  void TencentLogin(int32_t platform, BoolTextCallBack loginCallBack);
  // Clears the SDK login state once the call returned.
  void TencentLogout();
  // The empty text when the call fails.
  std::string TencentGetLoginRecord();
  void TencentPay(const std::string& zoneId, const std::string& saveValue, bool isCanChange, BoolTextCallBack callBack);

  void VivoInit(const std::string& appId, bool debug);
  void VivoLogin(BoolTextCallBack loginCallBack, TextCallBack onLogoutCallBack);
  void VivoExit(TextCallBack callBack);
  void VivoSubmitRole(const std::string& id, const std::string& level, const std::string& name,
                      const std::string& serverId);
  void VivoPay(const std::string& json, BoolTextCallBack callBack);

  void XiaoMiLogin(BoolTextCallBack loginCallBack, TextCallBack onLogoutCallBack);
  void XiaoMiExit(TextCallBack callBack);
  void XiaoMiPay(const std::string& json, BoolTextCallBack callBack);

  void Sy37Init(const std::string& appKey, TextCallBack backToLoginCallback);
  void Sy37Login(BoolTextCallBack loginCallback);
  void Sy37ChangeAccount();
  void Sy37Pay(const std::string& jsonPay, BoolTextCallBack payCallback);
  void Sy37SubmitRoleInfo(const std::string& jsonRole);
  void Sy37Exit(BoolTextCallBack exitCallback);
  void Sy37ShowPersonal();

  void TMMLLogin(BoolTextCallBack loginCallback);
  void TMMLPay(int32_t price, const std::string& itemName, const std::string& callbackInfo, TextCallBack payCallback);

  // Writes its log line only.
  void XiaoYInit();
  void XiaoYLogin(BoolTextCallBack loginCallBack, TextCallBack logoutCallBack);
  void XiaoYLogout(TextCallBack logoutCallBack);
  void XiaoYExit(TextCallBack callBack);
  void XiaoYSubmitRole(const std::string& id, const std::string& name, const std::string& serverId);
  void XiaoYPay(const std::string& json, BoolTextCallBack callBack);

  // --- analytics, attribution, crash reporting ------------------------------------------------
  // Starts the attribution SDK with `devKey` and `appId` on the first successful call (per
  // engine), with this object as the receiver of its callbacks; later calls do nothing.
  // `gcmId` is not used.
  static void AppsFlyer_Init(const std::string& devKey, const std::string& appId, const std::string& gcmId);
  // Only once started.
  static void AppsFlyer_SetCustomerUserId(const std::string& customerUserID);
  // Also before the start: whether the SDK collects the IMEI; when not, `imeiData` (if any) is
  // reported as the IMEI.
  static void AppsFlyer_SetCollectIMEI(bool isEnable, const std::string& imeiData);
  // Only once started.
  static void AppsFlyer_TrackRichEvent(const std::string& eventName, const TextDictionary& eventValueMap);
  // Only once started: the event with the map {"value": eventValue}.
  static void AppsFlyer_TrackEvent(const std::string& eventName, const std::string& eventValue);

  // The analytics service is inert in this build: these accept their arguments and do nothing.
  static void Firebase_Init();
  static void Firebase_LogEvent(const std::string& key, int64_t count, const TextDictionary& segmentation, double sum);
  static void Firebase_LogPurchase(const std::string& eventName, const std::string& productID, double value);
  static void Firebase_LogCustom(const std::string& name, const TextDictionary& parameters);
  static void Firebase_LogLaunch(int32_t step);
  // Where every catch-all hands a failed call besides the error log; records nothing.
  static void Firebase_LogSDKException(std::string_view sdkName);

  // Ads are inert in this build: these accept their arguments; the listeners are never called.
  static void Heyzap_Init(const std::string& publisher_id, int32_t options);
  static void Heyzap_SetDisplayListener(TextTextCallBack listener);
  static void Heyzap_SetNetworkListener(TextTextCallBack listener);
  static void Heyzap_FetchAds();
  static void Heyzap_RewardedVideo();
  static void Heyzap_TestAds();

  // Nothing for an empty `appID`; else the crash reporter starts with uncaught-exception
  // handling and the automatic report level `reportLevel` ("Log", "LogDebug", "LogInfo",
  // "LogWarning", "LogAssert", "LogError" or "LogException"; any other name starts nothing).
  void BuglyInit(const std::string& appID, const std::string& reportLevel);
  // Nothing for an empty id.
  void BuglySetUserId(const std::string& userId);

  void Countly_Init(const std::string& serverUrl, const std::string& appKey, const std::string& deviceID);
  void CountlyRecordEvent(const std::string& eventKey, int32_t count);
  void CountlyRecordEvent(const std::string& eventKey, int32_t count, double sum);
  void CountlyRecordEvent(const std::string& eventKey, int32_t count, const TextDictionary& segmentation);
  void CountlyRecordEvent(const std::string& eventKey, int32_t count, const TextDictionary& segmentation, double sum);
  void CountlySetEventQueneSize(int32_t size);

  void TDInit(const std::string& appID, const std::string& channelID);
  // Nothing for an empty account id.
  void TDSetAccount(const std::string& accountID, const std::string& accountName, int32_t level,
                    const std::string& serverInfo);
  // Nothing for an empty order id.
  void TDChargeRequest(const std::string& orderID, const std::string& productID, double currenctAmount,
                       const std::string& currencyType, const std::string& channel);
  // Nothing for an empty order id.
  void TDChargeSuccess(const std::string& orderID);
  void TDSendEvent(const std::string& eventKey);
  void TDSendMapEvent(const std::string& eventKey, const std::string& jsonEventMap);
  void TDADInit(const std::string& appID, const std::string& channelID);
  void TDADTriggerRegister(const std::string& userID);
  void TDADTriggerLogin(const std::string& userID);
  void TDADTriggerCreateRole(const std::string& role);
  void TDADTriggerPay(const std::string& account, const std::string& orderID, int32_t amount);

  // The five secret numbers must be whole numbers (see LongFromNumberText); else nothing is sent.
  void AdjustInit(const std::string& appToken, double secretId, double secret_1, double secret_2, double secret_3,
                  double secret_4, bool isSandbox);
  void AdjustTrackEvent(const std::string& key, const std::string& value);
  void AdjustTrackEventMap(const std::string& key, const TextDictionary& eventMap);
  void AdjustTrackPurchase(const std::string& key, double revenue, const std::string& currency,
                           const TextDictionary& eventMap);

  void TouTiaoInit(const std::string& appName, const std::string& channel, int32_t appID, bool isDebug);
  // Does nothing.
  void TouTiaoSetConfigParam(bool isNeedEncrypt, bool isSessionEnable);
  void TouTiaoTrackRegister(const std::string& method, bool isSuccess);
  void TouTiaoTrackPurchase(const std::string& contentType, const std::string& contentName,
                            const std::string& contentID, int32_t contentNum, const std::string& channel,
                            const std::string& currency, bool isSuccess, int32_t amount);
  void TouTiaoTrackLevel(int32_t level);
  void TouTiaoSetUserID(const std::string& userID);
  void TouTiaoTrackEvent(const std::string& eventKey, const TextDictionary& eventMap);

  // Customer support is inert in this build.
  void HelpShift_Init(const std::string& apiKey, const std::string& domainName, const std::string& appId);
  void HelpShift_ShowFAQs(const TextDictionary& customMap);
  void HelpShift_ShowConversation(const TextDictionary& customMap);

  // --- permissions, local notifications, remote configuration --------------------------------
  // False when the check failed.
  bool CheckPermission(const std::string& permission);
  // True when granted already (the callback answered at once); false when the player is asked
  // (answered later by OnPermissionRequest) or when the request failed (answered at once with
  // false). A waiting request of the same code gives its place to this one.
  bool RequestPermission(const std::string& permission, int32_t requestCode, IntBoolCallBack onRequestDone);
  // Does nothing; the callback is never invoked.
  void RequestPermissions(const std::vector<std::string>& luaPermissions, PermissionsCallBack onRequestDone);
  // Schedules a local notification (only id, content and delay reach the device).
  void RegisterLocalNotify(int32_t id, const std::string& title, const std::string& content, int32_t timeDelay,
                           bool repeat);
  void UnregisterLocalNotify(int32_t id);
  // Sets notifyEventCount, then cancels the ids 1000 .. 1000 + count - 1.
  void ClearAllLocalNotifies(int32_t eventCount);
  void FetchFirebaseRemoteConfig(const std::string& jsonDefaultConfig, TextCallBack onRemoteConfigCallback);
  // The empty text when the call fails.
  std::string GetFirebaseRemoteConfigString(const std::string& key);
  // False when the call fails.
  bool GetFirebaseRemoteConfigBool(const std::string& key);
  // Receiver: "code|permission|1" (granted) answers the waiting request of that code; texts of
  // another shape, non-numeric codes and codes nobody waits for are ignored.
  void OnPermissionRequest(const std::string& result);

  // --- ping and best route --------------------------------------------------------------------
  // Pings `address` (`overTime` in milliseconds); the callback gets (time, 0), or (-1, -1) when
  // the network is unreachable (then false) or the call failed. True when reachable.
  bool Ping(const std::string& address, int32_t pingTimes, int32_t overTime, IntIntCallBack pingCallBack);
  // Races the routes group by group (groupList[i] is route i's group; groups at or above
  // groupCount are left out) and answers the route of the smallest ping time plus handicap
  // (delayList, 150 each when absent); stops after the group in which a route met `targetTime`
  // (-1: none). A running race is stopped and never answers. Throws std::invalid_argument
  // when the lists are shorter than groupList or a count is negative.
  void FindBestRout(const std::vector<std::string>& routList, const std::optional<std::vector<int32_t>>& delayList,
                    const std::vector<int32_t>& groupList, int32_t groupCount, int32_t pingTimes, int32_t pingOverTime,
                    int32_t targetTime, BestRoutCallBack findCallBack);
  // Receiver: a ping result record {"Url": ..., "PingTime": "..."}; malformed records are dropped.
  void OnAndroidPingCallBack(const std::string& pingResult);

 private:
  struct Race;
  struct ReceiverSpec;
  static std::span<const ReceiverSpec> Receivers();
  void Run(const ReceiverSpec& receiver, const std::string& text);
  void WriteLoginState(const ReceiverSpec& receiver, const std::string& text);

  // Runs `call` inside the catch-all: true when it returned; after a failure (logged, handed to
  // Firebase_LogSDKException, then to `onFailure` with the error's text) false.
  template <class F, class OnFailure>
  static bool Attempt(std::string_view operation, F&& call, OnFailure&& onFailure);
  template <class F>
  static bool Attempt(std::string_view operation, F&& call) {
    return Attempt(operation, std::forward<F>(call), [](const std::string&) {});
  }
  // One static call of `operation` inside the catch-all; a failure answers `callback`
  // (false, error) when one is given.
  template <class... A>
  static bool Forward(std::string_view operation, SdkClass cls, const char* method, const A&... args);
  template <class... A>
  static bool Forward(std::string_view operation, const BoolTextCallBack& callback, SdkClass cls, const char* method,
                      const A&... args);
  // A purchase that waits for its answer.
  struct PendingPurchase {
    std::string productID;  // empty where answers do not name their product
    BoolTextCallBack callback;
  };
  using PendingPurchases = std::deque<PendingPurchase>;
  // A purchase start: once the call returned, `callback` waits in `waiting` for the purchase's
  // answer; when the call failed it is answered (false, error) at once and false returned.
  template <class... A>
  static bool StartPurchase(std::string_view operation, PendingPurchases& waiting, std::string productID,
                            BoolTextCallBack callback, SdkClass cls, const char* method, const A&... args);
  // The answer `ok`, `text` of the purchase it belongs to in `waiting`.
  static void AnswerPurchase(std::string_view receiver, PendingPurchases& waiting, bool ok, const std::string& text);

  engine::Routine RunRace(std::shared_ptr<Race> race);
  void StopRace();

  bool _isRoutPingFinished = false;
  bool _isBestRoutFound = false;
  engine::Ref<GameQuickSdk> _quickSdk;

  BoolTextCallBack onProductsRequestCallBack;
  // Purchases waiting for their answer, oldest first.
  PendingPurchases onProductPurchaseCallBack;
  BoolTextCallBack onProductConsumeCallBack;
  TextCallBack onUnConsumePurchaseCallBack;
  PendingPurchases onAlipayCallBack;
  PendingPurchases onWXPayCallBack;
  BoolTextCallBack onWxShareCallBack;
  TextCallBack onFirebaseRemoteConfigCallback;

  bool _isSDKLogin = false;
  std::string _sdkLoginResponse;

  BoolTextCallBack onYJLoginCallBack;
  TextCallBack onYJLogoutCallBack;
  TextCallBack onYJSDKExitCallBack;
  IntTextCallBack onYJPayCallBack;
  BoolTextCallBack onHMSLoginCallBack;
  BoolTextCallBack onHMSPayCallBack;
  TextCallBack onHMSCheckCertification;
  BoolTextCallBack onOppoLogin;
  Action onOppoExit;
  TextCallBack onOppoVerified;
  BoolTextCallBack onUCLogin;
  BoolTextCallBack onUCPayCallBack;
  BoolTextCallBack onUCExitCallBack;
  BoolTextCallBack onQihuLogin;
  BoolTextCallBack onQihuPayCallBack;
  BoolTextCallBack onQihuExitCallBack;
  BoolTextCallBack onTencentLogin;
  BoolTextCallBack onTencentPayCallBack;
  BoolTextCallBack onVivoLogin;
  TextCallBack onVivoLogout;
  TextCallBack onVivoExit;
  BoolTextCallBack onVivoPayCallBack;
  BoolTextCallBack onXiaoMiLogin;
  TextCallBack onXiaoMiLogout;
  TextCallBack onXiaoMiExit;
  BoolTextCallBack onXiaoMiPayCallBack;
  BoolTextCallBack onSy37LoginCallback;
  BoolTextCallBack onSy37PayCallBack;
  BoolTextCallBack onSy37ExitCallBack;
  TextCallBack onSy37BackToLoginCallback;
  BoolTextCallBack onTMMLLoginCallBack;
  TextCallBack onTMMLPayCallBack;
  BoolTextCallBack onXiaoYLogin;
  TextCallBack onXiaoYLogout;
  TextCallBack onXiaoYExit;
  BoolTextCallBack onXiaoYPayCallBack;

  std::map<int32_t, IntBoolCallBack> _dictPermissionRequestCallBack;

  engine::Routine _race;
  std::shared_ptr<Race> _raceState;
};

}  // namespace qv
