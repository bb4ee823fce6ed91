// GameSDK: analytics, attribution and crash reporting. None of these calls has an answer.
#include "engine/core/engine.h"
#include "platform/attribution_sdk.h"
#include "platform/crash_reporter.h"
#include "platform/detail/game_sdk_calls.h"
#include "platform/game_sdk.h"
#include "platform/number_text.h"

namespace qv {

namespace {

// Whether the attribution SDK was started; kept per engine, never cleared.
struct AttributionState {
  // The state needs nothing from the engine, so the parameter stays unnamed.
  explicit AttributionState(engine::Engine&) {}
  bool _isAppsFlyerInit = false;
};

// Returns a reference, so AppsFlyer_Init sets the same flag that the other methods read. The flag
// is looked up through the current engine on each call; caching the reference across a change of
// engine would read the wrong state.
bool& AppsFlyerStarted() { return engine::Engine::Current().Module<AttributionState>()._isAppsFlyerInit; }

}  // namespace

// --- attribution ---------------------------------------------------------------------------------

void GameSDK::AppsFlyer_Init(const std::string& devKey, const std::string& appId, const std::string& /*gcmId*/) {
  // Bound once here, so that the test below and the later assignment work on the same flag.
  bool& started = AppsFlyerStarted();
  // After a successful start, a further call does nothing, even when it brings another devKey or
  // appId.
  if (started) return;
  // Marked only once both steps succeeded, so that a failed start may be retried.
  started = Attempt("AppsFlyer_Init", [&] {
    // The object name is fetched inside the lambda, so that a failure to get it counts as a failed
    // start like any other. Init has to come before Start, which takes no arguments and relies on
    // what was set here.
    AttributionSdk::Init(devKey, appId, INSTANCE()->gameObject()->name());
    AttributionSdk::Start();
  });
}

void GameSDK::AppsFlyer_SetCustomerUserId(const std::string& customerUserID) {
  // An id given before a successful AppsFlyer_Init is dropped, not queued. The caller has to set
  // it again after the start.
  if (!AppsFlyerStarted()) return;
  Attempt("AppsFlyer_SetCustomerUserId", [&] { AttributionSdk::SetCustomerUserId(customerUserID); });
}

// Unlike the other setters and trackers for this SDK, this one does not test the started flag, so
// the choice can be made before AppsFlyer_Init.
void GameSDK::AppsFlyer_SetCollectIMEI(bool isEnable, const std::string& imeiData) {
  Attempt("AppsFlyer_SetCollectIMEI", [&] {
    AttributionSdk::SetCollectIMEI(isEnable);
    // The caller's own imeiData is handed over only when collection by the SDK is switched off.
    // With isEnable true it is ignored, and with isEnable false and an empty text only the switch
    // is sent.
    if (!isEnable && !imeiData.empty()) AttributionSdk::SetImeiData(imeiData);
  });
}

void GameSDK::AppsFlyer_TrackRichEvent(const std::string& eventName, const TextDictionary& eventValueMap) {
  // Events raised before a successful start are lost; nothing here stores them for later.
  if (!AppsFlyerStarted()) return;
  Attempt("AppsFlyer_TrackRichEvent", [&] { AttributionSdk::TrackEvent(eventName, eventValueMap); });
}

void GameSDK::AppsFlyer_TrackEvent(const std::string& eventName, const std::string& eventValue) {
  if (!AppsFlyerStarted()) return;
  Attempt("AppsFlyer_TrackEvent", [&] {
    // The SDK call takes a map, so the single value is wrapped under the fixed key "value": an
    // eventValue of "5" is sent as the one pair value = 5. AppsFlyer_TrackRichEvent passes its map
    // on under the caller's own keys.
    AttributionSdk::TrackEvent(eventName, TextDictionary{{"value", eventValue}});
  });
}

// --- inert services ------------------------------------------------------------------------------

void GameSDK::Firebase_Init() {}
// The methods of this section accept their arguments and drop them, so callers need no special
// case for these services.
void GameSDK::Firebase_LogEvent(const std::string&, int64_t, const TextDictionary&, double) {}
void GameSDK::Firebase_LogPurchase(const std::string&, const std::string&, double) {}
void GameSDK::Firebase_LogCustom(const std::string&, const TextDictionary&) {}
void GameSDK::Firebase_LogLaunch(int32_t) {}
void GameSDK::Firebase_LogSDKException(std::string_view) {}

void GameSDK::Heyzap_Init(const std::string&, int32_t) {}
// The listener is not kept, so it will never be called. Game code must not wait for it.
void GameSDK::Heyzap_SetDisplayListener(TextTextCallBack) {}
void GameSDK::Heyzap_SetNetworkListener(TextTextCallBack) {}
void GameSDK::Heyzap_FetchAds() {}
void GameSDK::Heyzap_RewardedVideo() {}
void GameSDK::Heyzap_TestAds() {}

void GameSDK::HelpShift_Init(const std::string&, const std::string&, const std::string&) {}
void GameSDK::HelpShift_ShowFAQs(const TextDictionary&) {}
void GameSDK::HelpShift_ShowConversation(const TextDictionary&) {}

// --- crash reporting -----------------------------------------------------------------------------

void GameSDK::BuglyInit(const std::string& appID, const std::string& reportLevel) {
  // Without an app id, crash reporting is left off, with no error raised.
  if (appID.empty()) return;
  Attempt("BuglyInit", [&] {
    // The level name is resolved before the reporter is touched, so a bad name leaves it
    // uninitialised instead of running with a level nobody chose.
    const std::optional<CrashReporter::LogSeverity> severity = CrashReporter::SeverityNamed(reportLevel);
    // The exception leaves the lambda and ends up with Attempt, which is also how failures of the
    // calls below are handled. The rejected name is quoted in the text so that a wrong setting can
    // be found.
    if (!severity) throw std::invalid_argument("\"" + reportLevel + "\" is no report level");
    // The order matters: the reporter gets its app id first, then the exception handler is
    // enabled, and the log level is applied last.
    CrashReporter::InitWithAppId(appID);
    CrashReporter::EnableExceptionHandler();
    CrashReporter::ConfigAutoReportLogLevel(*severity);
  });
}

void GameSDK::BuglySetUserId(const std::string& userId) {
  // An empty id is ignored, so this method cannot be used to clear a user id set earlier.
  if (userId.empty()) return;
  Attempt("BuglySetUserId", [&] { CrashReporter::SetUserId(userId); });
}

// --- Countly -------------------------------------------------------------------------------------

void GameSDK::Countly_Init(const std::string& serverUrl, const std::string& appKey, const std::string& deviceID) {
  Forward("Countly_Init", SdkClass::Countly, "InitCountly", serverUrl, appKey, deviceID);
}

// The four overloads forward to one call name and differ only in the arguments they send, so the
// types and order of those arguments have to be kept.
void GameSDK::CountlyRecordEvent(const std::string& eventKey, int32_t count) {
  Forward("CountlyRecordEvent", SdkClass::Countly, "CountlyRecordEvent", eventKey, count);
}

void GameSDK::CountlyRecordEvent(const std::string& eventKey, int32_t count, double sum) {
  Forward("CountlyRecordEvent", SdkClass::Countly, "CountlyRecordEvent", eventKey, count, sum);
}

void GameSDK::CountlyRecordEvent(const std::string& eventKey, int32_t count, const TextDictionary& segmentation) {
  // The map goes before the count here, although this method takes the count first. The overload
  // with a sum does the same and sends key, map, count, sum.
  Forward("CountlyRecordEvent", SdkClass::Countly, "CountlyRecordEvent", eventKey, segmentation, count);
}

void GameSDK::CountlyRecordEvent(const std::string& eventKey, int32_t count, const TextDictionary& segmentation,
                                 double sum) {
  Forward("CountlyRecordEvent", SdkClass::Countly, "CountlyRecordEvent", eventKey, segmentation, count, sum);
}

void GameSDK::CountlySetEventQueneSize(int32_t size) {
  // The call name is plain text that the compiler cannot check, so its spelling must stay exactly
  // as it is.
  Forward("CountlySetEventQueneSize", SdkClass::Countly, "SetEventQueneSizeToSend", size);
}

// --- TalkingData ---------------------------------------------------------------------------------

void GameSDK::TDInit(const std::string& appID, const std::string& channelID) {
  Forward("TDInit", SdkClass::TalkingData, "init", appID, channelID);
}

void GameSDK::TDSetAccount(const std::string& accountID, const std::string& accountName, int32_t level,
                           const std::string& serverInfo) {
  // An account without an id is not reported at all, even if a name or level is given.
  if (accountID.empty()) return;
  Forward("TDSetAccount", SdkClass::TalkingData, "setAccountInfo", accountID, accountName, level, serverInfo);
}

void GameSDK::TDChargeRequest(const std::string& orderID, const std::string& productID, double currenctAmount,
                              const std::string& currencyType, const std::string& channel) {
  if (orderID.empty()) return;
  // The 0.0 fills a position between currency and channel for which this method has no parameter.
  // Leaving it out would shift the channel into its place.
  Forward("TDChargeRequest", SdkClass::TalkingData, "onChargeRequest", orderID, productID, currenctAmount, currencyType,
          0.0, channel);
}

void GameSDK::TDChargeSuccess(const std::string& orderID) {
  if (orderID.empty()) return;
  // Only the order id is sent, so it must be the same one given to TDChargeRequest; amount and
  // product are not repeated.
  Forward("TDChargeSuccess", SdkClass::TalkingData, "onChargeSuccess", orderID);
}

void GameSDK::TDSendEvent(const std::string& eventKey) {
  Forward("TDSendEvent", SdkClass::TalkingData, "onEvent", eventKey);
}

void GameSDK::TDSendMapEvent(const std::string& eventKey, const std::string& jsonEventMap) {
  // The event map is already JSON text and is passed on unparsed, so malformed text is not noticed
  // here.
  Forward("TDSendMapEvent", SdkClass::TalkingData, "onMapEvent", eventKey, jsonEventMap);
}

void GameSDK::TDADInit(const std::string& appID, const std::string& channelID) {
  // This goes to a different class than TDInit does, so neither call stands in for the other.
  Forward("TDADInit", SdkClass::TalkingDataAD, "init", appID, channelID);
}

void GameSDK::TDADTriggerRegister(const std::string& userID) {
  Forward("TDADTriggerRegister", SdkClass::TalkingDataAD, "onRegister", userID);
}

void GameSDK::TDADTriggerLogin(const std::string& userID) {
  Forward("TDADTriggerLogin", SdkClass::TalkingDataAD, "onLogin", userID);
}

void GameSDK::TDADTriggerCreateRole(const std::string& role) {
  Forward("TDADTriggerCreateRole", SdkClass::TalkingDataAD, "onCreateRole", role);
}

void GameSDK::TDADTriggerPay(const std::string& account, const std::string& orderID, int32_t amount) {
  // The currency is fixed, so the amount must already be in CNY; an amount in another currency
  // would be recorded under the wrong one. The last argument is constant too.
  Forward("TDADTriggerPay", SdkClass::TalkingDataAD, "onPay", account, orderID, amount, "CNY", "0");
}

// --- Adjust --------------------------------------------------------------------------------------

void GameSDK::AdjustInit(const std::string& appToken, double secretId, double secret_1, double secret_2,
                         double secret_3, double secret_4, bool isSandbox) {
  // Attempt is used directly instead of Forward, so that the number conversions run inside it. As
  // arguments of Forward they would be evaluated before the call, and an error in them would
  // escape its handling.
  Attempt("AdjustInit", [&] {
    // The secrets arrive as doubles and are sent as long values. A double holds each whole number
    // exactly only up to 9007199254740992, so 9007199254740993 would already be rounded before it
    // gets here.
    AndroidCustomer::INSTANCE().CallStatic(SdkClass::Adjust, "initAdjust", appToken, LongFromNumberText(secretId),
                                           LongFromNumberText(secret_1), LongFromNumberText(secret_2),
                                           LongFromNumberText(secret_3), LongFromNumberText(secret_4), isSandbox);
  });
}

void GameSDK::AdjustTrackEvent(const std::string& key, const std::string& value) {
  Forward("AdjustTrackEvent", SdkClass::Adjust, "trackEvent", key, value);
}

void GameSDK::AdjustTrackEventMap(const std::string& key, const TextDictionary& eventMap) {
  Forward("AdjustTrackEventMap", SdkClass::Adjust, "trackEventMap", key, eventMap);
}

void GameSDK::AdjustTrackPurchase(const std::string& key, double revenue, const std::string& currency,
                                  const TextDictionary& eventMap) {
  Forward("AdjustTrackPurchase", SdkClass::Adjust, "trackPurchase", key, revenue, currency, eventMap);
}

// --- TouTiao -------------------------------------------------------------------------------------

void GameSDK::TouTiaoInit(const std::string& appName, const std::string& channel, int32_t appID, bool isDebug) {
  // The app id is sent as text, so 1234 goes out as "1234".
  Forward("TouTiaoInit", SdkClass::TouTiao, "initTouTiao", appName, channel, std::to_string(appID), isDebug);
}

// Both flags are ignored, so calling this changes nothing.
void GameSDK::TouTiaoSetConfigParam(bool, bool) {}

void GameSDK::TouTiaoTrackRegister(const std::string& method, bool isSuccess) {
  Forward("TouTiaoTrackRegister", SdkClass::TouTiao, "setRegister", method, isSuccess);
}

void GameSDK::TouTiaoTrackPurchase(const std::string& contentType, const std::string& contentName,
                                   const std::string& contentID, int32_t contentNum, const std::string& channel,
                                   const std::string& currency, bool isSuccess, int32_t amount) {
  Forward("TouTiaoTrackPurchase", SdkClass::TouTiao, "setPurchase", contentType, contentName, contentID, contentNum,
          channel, currency, isSuccess, amount);
}

void GameSDK::TouTiaoTrackLevel(int32_t level) {
  Forward("TouTiaoTrackLevel", SdkClass::TouTiao, "setUpdateLevel", level);
}

void GameSDK::TouTiaoSetUserID(const std::string& userID) {
  Forward("TouTiaoSetUserID", SdkClass::TouTiao, "setUserUniqueID", userID);
}

void GameSDK::TouTiaoTrackEvent(const std::string& eventKey, const TextDictionary& eventMap) {
  Forward("TouTiaoTrackEvent", SdkClass::TouTiao, "recordEvent", eventKey, eventMap);
}

}  // namespace qv
