// GameSDK: the platform SDK object. Failures on the platform side come back as the operations'
// fallbacks, never as script errors (the channel aggregator's and the local notifications'
// excepted). Its receivers are bound too, under their names, so that scripts may answer for a
// platform; they take one text.
#include <optional>
#include <utility>

#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/platform/lua_text_dictionary.h"
#include "lua/bindings/platform/platform_bindings.h"
#include "lua/bindings/services/lua_values.h"
#include "platform/game_sdk.h"

namespace qv {

namespace {

using S = GameSDK;
using TextArray = lua_values::LuaArray<std::string>;
using IntArray = lua_values::LuaArray<int32_t>;
// The race's answer as scripts get it: the two lists as arrays.
using LuaBestRoutCallBack =
    Callback<void(const std::string&, int32_t, int32_t, TextArray, IntArray), GameSDK::BestRoutCallBackTag>;
using LuaPermissionsCallBack = Callback<void(IntArray, lua_values::LuaArray<bool>)>;

void FindBestRout(GameSDK& self, TextArray routList, std::optional<IntArray> delayList, IntArray groupList,
                  int32_t groupCount, int32_t pingTimes, int32_t pingOverTime, int32_t targetTime,
                  LuaBestRoutCallBack findCallBack) {
  GameSDK::BestRoutCallBack callback;
  if (findCallBack) {
    callback = [findCallBack](const std::string& bestRout, int32_t bestRoutIndex, int32_t bestPingTime,
                              const std::vector<std::string>& pingUrlList, const std::vector<int32_t>& pingTimeList) {
      findCallBack(bestRout, bestRoutIndex, bestPingTime, TextArray{pingUrlList}, IntArray{pingTimeList});
    };
  }
  std::optional<std::vector<int32_t>> delays;
  if (delayList) delays = std::move(delayList->items);
  self.FindBestRout(routList.items, delays, groupList.items, groupCount, pingTimes, pingOverTime, targetTime,
                    std::move(callback));
}

// The callback is never invoked: it need not be converted further.
void RequestPermissions(GameSDK& self, TextArray luaPermissions, LuaPermissionsCallBack) {
  self.RequestPermissions(luaPermissions.items, nullptr);
}

template <size_t I>
void Receiver(GameSDK& self, const std::string& text) {
  self.Receive(I, text);
}

// Receiver names are string literals of the receiver table, so they end in a NUL.
template <size_t... I>
void AddReceivers(engine::LuaClass<GameSDK>& cls, std::index_sequence<I...>) {
  (cls.Method<&Receiver<I>>(GameSDK::ReceiverName(I).data()), ...);
}

TextArray Urls(GameSDK::RoutGroupInfo& group) { return {group.routUrlList}; }
void SetUrls(GameSDK::RoutGroupInfo& group, TextArray urls) { group.routUrlList = std::move(urls.items); }
IntArray Delays(GameSDK::RoutGroupInfo& group) { return {group.delayList}; }
void SetDelays(GameSDK::RoutGroupInfo& group, IntArray delays) { group.delayList = std::move(delays.items); }
IntArray Indexes(GameSDK::RoutGroupInfo& group) { return {group.indexList}; }
void SetIndexes(GameSDK::RoutGroupInfo& group, IntArray indexes) { group.indexList = std::move(indexes.items); }

void AddStatics(engine::LuaClass<GameSDK>& cls) {
  cls.StaticProperty<&S::INSTANCE>("INSTANCE")
      .StaticProperty<&S::notifyEventCount, &S::set_notifyEventCount>("notifyEventCount")
      .Static<&S::AppsFlyer_Init>("AppsFlyer_Init")
      .Static<&S::AppsFlyer_SetCustomerUserId>("AppsFlyer_SetCustomerUserId")
      .Static<&S::AppsFlyer_SetCollectIMEI>("AppsFlyer_SetCollectIMEI")
      .Static<&S::AppsFlyer_TrackRichEvent>("AppsFlyer_TrackRichEvent")
      .Static<&S::AppsFlyer_TrackEvent>("AppsFlyer_TrackEvent")
      .Static<&S::Firebase_Init>("Firebase_Init")
      .Static<&S::Firebase_LogEvent>("Firebase_LogEvent")
      .Static<&S::Firebase_LogPurchase>("Firebase_LogPurchase")
      .Static<&S::Firebase_LogCustom>("Firebase_LogCustom")
      .Static<&S::Firebase_LogLaunch>("Firebase_LogLaunch")
      .Static<&S::Firebase_LogSDKException>("Firebase_LogSDKException")
      .Static<&S::Heyzap_Init>("Heyzap_Init")
      .Static<&S::Heyzap_SetDisplayListener>("Heyzap_SetDisplayListener")
      .Static<&S::Heyzap_SetNetworkListener>("Heyzap_SetNetworkListener")
      .Static<&S::Heyzap_FetchAds>("Heyzap_FetchAds")
      .Static<&S::Heyzap_RewardedVideo>("Heyzap_RewardedVideo")
      .Static<&S::Heyzap_TestAds>("Heyzap_TestAds");
}

void AddDeviceBillingAndAggregator(engine::LuaClass<GameSDK>& cls) {
  cls.Property<&S::isSDKLogin, &S::set_isSDKLogin>("isSDKLogin")
      .Property<&S::sdkLoginResponse, &S::set_sdkLoginResponse>("sdkLoginResponse")
      .Property<nullptr, &LuaCallbackSetter<&S::onGooglePlayProfileChanged>>("onGooglePlayProfileChanged")
      .Method<&S::GetDeviceID>("GetDeviceID")
      .Method<&S::GetCountryCode>("GetCountryCode")
      .Method<&S::GetNetOperatorName>("GetNetOperatorName")
      .Method<&S::ShowMessageOK>("ShowMessageOK")
      .Method<&S::AndroidStartActivity>("AndroidStartActivity")
      .Method<&S::OpenAndroidQQGroup>("OpenAndroidQQGroup")
      .Method<&S::IsSDKLogin>("IsSDKLogin")
      .Method<&S::GetSDKLoginResponse>("GetSDKLoginResponse")
      .Method<&S::SetSDKLoginState>("SetSDKLoginState")
      .Method<&S::RequestProducts>("RequestProducts")
      .Method<&S::SendPayRequest>("SendPayRequest")
      .Method<&S::SendConsumeRequest>("SendConsumeRequest")
      .Method<&S::LoginGooglePlay>("LoginGooglePlay")
      .Method<&S::LogoutGooglePlay>("LogoutGooglePlay")
      .Method<&S::IsGooglePlayConnected>("IsGooglePlayConnected")
      .Method<&S::ShowGooglePlayAchievement>("ShowGooglePlayAchievement")
      .Method<&S::UnlockGooglePlayAchievement>("UnlockGooglePlayAchievement")
      .Method<&S::ShowGooglePlayLeaderBoard>("ShowGooglePlayLeaderBoard")
      .Method<&S::SubmitGooglePlayLeaderBoardScore>("SubmitGooglePlayLeaderBoardScore")
      .Method<&S::StartAlipay>("StartAlipay")
      .Method<&S::InitWXPay>("InitWXPay")
      .Method<&S::StartWXPay>("StartWXPay")
      .Method<&S::InitWXShare>("InitWXShare")
      .Method<&S::WXShareImage>("WXShareImage")
      .Method<&S::QuickInit>("QuickInit")
      .Method<&S::QuickLogin>("QuickLogin")
      .Method<&S::QuickLogout>("QuickLogout")
      .Method<&S::QuickExit>("QuickExit")
      .Method<&S::QuickSetRoleData>("QuickSetRoleData")
      .Method<&S::QuickPay>("QuickPay");
}

void AddChannels(engine::LuaClass<GameSDK>& cls) {
  using UCPayText = void (S::*)(const std::string&);
  using UCPayWithCallBack = void (S::*)(const std::string&, GameSDK::BoolTextCallBack);
  cls.Method<&S::YJInit>("YJInit")
      .Method<&S::YJLogin>("YJLogin")
      .Method<&S::YJLogout>("YJLogout")
      .Method<&S::YJExit>("YJExit")
      .Method<&S::YJSetRoleData>("YJSetRoleData")
      .Method<&S::YJPay>("YJPay")
      .Method<&S::YJSendEvent>("YJSendEvent")
      .Method<&S::HMSInit>("HMSInit")
      .Method<&S::HMSLogin>("HMSLogin")
      .Method<&S::HMSSetAccount>("HMSSetAccount")
      .Method<&S::HMSPay>("HMSPay")
      .Method<&S::HMSCheckCertification>("HMSCheckCertification")
      .Method<&S::HMSShowCertification>("HMSShowCertification")
      .Method<&S::OppoInit>("OppoInit")
      .Method<&S::OppoLogin>("OppoLogin")
      .Method<&S::OppoPay>("OppoPay")
      .Method<&S::OppoSetAccount>("OppoSetAccount")
      .Method<&S::OppoExit>("OppoExit")
      .Method<&S::OppoCheckVerified>("OppoCheckVerified")
      .Method<&S::UCInit>("UCInit")
      .Method<&S::UCLogin>("UCLogin")
      .Method<&S::UCLogout>("UCLogout")
      .Method<&S::UCExit>("UCExit")
      .Method<&S::UCSetAccount>("UCSetAccount")
      .Method<static_cast<UCPayText>(&S::UCPay), static_cast<UCPayWithCallBack>(&S::UCPay)>("UCPay")
      .Method<&S::QihuInit>("QihuInit")
      .Method<&S::QihuLogin>("QihuLogin")
      .Method<&S::QihuSwitchAccount>("QihuSwitchAccount")
      .Method<&S::QihuPay>("QihuPay")
      .Method<&S::QihuSubmitRole>("QihuSubmitRole")
      .Method<&S::QihuExit>("QihuExit")
      .Method<&S::QihuDestroy>("QihuDestroy")
      .Method<&S::TencentInit>("TencentInit")
      .Method<&S::TencentLogin>("TencentLogin")
      .Method<&S::TencentLogout>("TencentLogout")
      .Method<&S::TencentGetLoginRecord>("TencentGetLoginRecord")
      .Method<&S::TencentPay>("TencentPay")
      .Method<&S::VivoInit>("VivoInit")
      .Method<&S::VivoLogin>("VivoLogin")
      .Method<&S::VivoExit>("VivoExit")
      .Method<&S::VivoSubmitRole>("VivoSubmitRole")
      .Method<&S::VivoPay>("VivoPay")
      .Method<&S::XiaoMiLogin>("XiaoMiLogin")
      .Method<&S::XiaoMiExit>("XiaoMiExit")
      .Method<&S::XiaoMiPay>("XiaoMiPay")
      .Method<&S::Sy37Init>("Sy37Init")
      .Method<&S::Sy37Login>("Sy37Login")
      .Method<&S::Sy37ChangeAccount>("Sy37ChangeAccount")
      .Method<&S::Sy37Pay>("Sy37Pay")
      .Method<&S::Sy37SubmitRoleInfo>("Sy37SubmitRoleInfo")
      .Method<&S::Sy37Exit>("Sy37Exit")
      .Method<&S::Sy37ShowPersonal>("Sy37ShowPersonal")
      .Method<&S::TMMLLogin>("TMMLLogin")
      .Method<&S::TMMLPay>("TMMLPay")
      .Method<&S::XiaoYInit>("XiaoYInit")
      .Method<&S::XiaoYLogin>("XiaoYLogin")
      .Method<&S::XiaoYLogout>("XiaoYLogout")
      .Method<&S::XiaoYExit>("XiaoYExit")
      .Method<&S::XiaoYSubmitRole>("XiaoYSubmitRole")
      .Method<&S::XiaoYPay>("XiaoYPay");
}

void AddAnalytics(engine::LuaClass<GameSDK>& cls) {
  using RecordCount = void (S::*)(const std::string&, int32_t);
  using RecordSum = void (S::*)(const std::string&, int32_t, double);
  using RecordSegments = void (S::*)(const std::string&, int32_t, const TextDictionary&);
  using RecordSegmentsSum = void (S::*)(const std::string&, int32_t, const TextDictionary&, double);
  cls.Method<&S::BuglyInit>("BuglyInit")
      .Method<&S::BuglySetUserId>("BuglySetUserId")
      .Method<&S::Countly_Init>("Countly_Init")
      .Method<static_cast<RecordCount>(&S::CountlyRecordEvent), static_cast<RecordSum>(&S::CountlyRecordEvent),
              static_cast<RecordSegments>(&S::CountlyRecordEvent),
              static_cast<RecordSegmentsSum>(&S::CountlyRecordEvent)>("CountlyRecordEvent")
      .Method<&S::CountlySetEventQueneSize>("CountlySetEventQueneSize")
      .Method<&S::TDInit>("TDInit")
      .Method<&S::TDSetAccount>("TDSetAccount")
      .Method<&S::TDChargeRequest>("TDChargeRequest")
      .Method<&S::TDChargeSuccess>("TDChargeSuccess")
      .Method<&S::TDSendEvent>("TDSendEvent")
      .Method<&S::TDSendMapEvent>("TDSendMapEvent")
      .Method<&S::TDADInit>("TDADInit")
      .Method<&S::TDADTriggerRegister>("TDADTriggerRegister")
      .Method<&S::TDADTriggerLogin>("TDADTriggerLogin")
      .Method<&S::TDADTriggerCreateRole>("TDADTriggerCreateRole")
      .Method<&S::TDADTriggerPay>("TDADTriggerPay")
      .Method<&S::AdjustInit>("AdjustInit")
      .Method<&S::AdjustTrackEvent>("AdjustTrackEvent")
      .Method<&S::AdjustTrackEventMap>("AdjustTrackEventMap")
      .Method<&S::AdjustTrackPurchase>("AdjustTrackPurchase")
      .Method<&S::TouTiaoInit>("TouTiaoInit")
      .Method<&S::TouTiaoSetConfigParam>("TouTiaoSetConfigParam")
      .Method<&S::TouTiaoTrackRegister>("TouTiaoTrackRegister")
      .Method<&S::TouTiaoTrackPurchase>("TouTiaoTrackPurchase")
      .Method<&S::TouTiaoTrackLevel>("TouTiaoTrackLevel")
      .Method<&S::TouTiaoSetUserID>("TouTiaoSetUserID")
      .Method<&S::TouTiaoTrackEvent>("TouTiaoTrackEvent")
      .Method<&S::HelpShift_Init>("HelpShift_Init")
      .Method<&S::HelpShift_ShowFAQs>("HelpShift_ShowFAQs")
      .Method<&S::HelpShift_ShowConversation>("HelpShift_ShowConversation");
}

void AddPermissionsNotificationsAndPings(engine::LuaClass<GameSDK>& cls) {
  cls.Method<&S::CheckPermission>("CheckPermission")
      .Method<&S::RequestPermission>("RequestPermission")
      .Method<&RequestPermissions>("RequestPermissions")
      .Method<&S::RegisterLocalNotify>("RegisterLocalNotify")
      .Method<&S::UnregisterLocalNotify>("UnregisterLocalNotify")
      .Method<&S::ClearAllLocalNotifies>("ClearAllLocalNotifies")
      .Method<&S::FetchFirebaseRemoteConfig>("FetchFirebaseRemoteConfig")
      .Method<&S::GetFirebaseRemoteConfigString>("GetFirebaseRemoteConfigString")
      .Method<&S::GetFirebaseRemoteConfigBool>("GetFirebaseRemoteConfigBool")
      .Method<&S::Ping>("Ping")
      .Method<&FindBestRout>("FindBestRout");
}

}  // namespace

void Lua_GameSDK::reg(lua_State* L) {
  engine::LuaClass<GameSDK> cls(L, "GameSDK");
  cls.Base<engine::Behaviour>();
  AddStatics(cls);
  AddDeviceBillingAndAggregator(cls);
  AddChannels(cls);
  AddAnalytics(cls);
  AddPermissionsNotificationsAndPings(cls);
  AddReceivers(cls, std::make_index_sequence<GameSDK::kReceiverCount>());
}

void Lua_GameSDK_RoutGroupInfo::reg(lua_State* L) {
  engine::LuaClass<GameSDK::RoutGroupInfo>(L, "GameSDK.RoutGroupInfo")
      .Constructor<&engine::LuaConstruct<GameSDK::RoutGroupInfo>>()
      .Property<&Urls, &SetUrls>("routUrlList")
      .Property<&Delays, &SetDelays>("delayList")
      .Property<&Indexes, &SetIndexes>("indexList");
}

}  // namespace qv
