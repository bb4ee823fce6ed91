// The Android half of the platform bridge: each SDK operation of GameSDK becomes one static
// call on a class of the maker's Android SDK (packages com.quorvan.ovx.*), whose result is
// passed back. Class handles are made on first use and kept; one java.util.HashMap serves
// every call that passes a map. It catches nothing: a missing class or method, an exception
// raised on the Java side or an absent dictionary reaches the caller as an exception
// (engine::AndroidJavaException, std::invalid_argument). It also keeps the state of one
// single ping and one batch of pings and matches the SDK's ping answers to them.
// One per engine, made on first use; main thread only.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/android/android_java_class.h"
#include "engine/android/android_java_object.h"
#include "platform/text_dictionary.h"
#include "services/queue/callback.h"

namespace engine {
class Engine;
}

namespace qv {

// The classes of the maker's Android SDK that operations call.
enum class SdkClass : uint8_t {
  Utils,
  Permission,
  GPStore,
  GooglePlay,
  Countly,
  Alipay,
  Wxpay,
  WxShare,
  LocalNotify,
  YiJie,
  Firebase,
  TalkingData,
  TalkingDataAD,
  HMS,
  UC,
  Oppo,
  Qihu360,
  Tencent,
  Vivo,
  XiaoMi,
  Sy37,
  TMML,
  XiaoY,
  Adjust,
  TouTiao,
};
inline constexpr size_t kSdkClassCount = 25;

class AndroidCustomer {
 public:
  static constexpr const char* ANDROID_UTILS_CLASS_NAME = "com.quorvan.ovx.utils.AndroidUtils";
  static constexpr const char* ANDROID_PERMISSION_CLASS_NAME = "com.quorvan.ovx.utils.PermissionProvider";
  static constexpr const char* ANDROID_GPSTORE_CLASS_NAME = "com.quorvan.ovx.purchase.GooglePlayStore";
  static constexpr const char* ANDROID_GOOGLEPLAY_CLASS_NAME = "com.quorvan.ovx.googleplay.GooglePlay";
  static constexpr const char* ANDROID_COUNTLY_CLASS_NAME = "com.quorvan.ovx.countly.CountlyInterface";
  static constexpr const char* ANDROID_IAPPPAY_CLASS_NAME = "com.quorvan.ovx.purchase.IAppPayInterface";
  static constexpr const char* ANDROID_ALIPAY_CLASS_NAME = "com.quorvan.ovx.purchase.alipay.AlipayStore";
  static constexpr const char* ANDROID_WXPAY_CLASS_NAME = "com.quorvan.ovx.purchase.wxpay.WXPayStore";
  static constexpr const char* ANDROID_WXSHARE_CLASS_NAME = "com.quorvan.ovx.wxapi.WXShare";
  static constexpr const char* ANDROID_LOCALNOTIFY_CLASS_NAME = "com.quorvan.ovx.localNotify.NotificationMgr";
  static constexpr const char* ANDROID_FIREBASE_CLASS_NAME = "com.quorvan.ovx.firebase.Firebase";
  static constexpr const char* ANDROID_YIJIE_CLASS_NAME = "com.quorvan.ovx.yijie.YiJieInterface";
  static constexpr const char* ANDROID_TD_CLASS_NAME = "com.quorvan.ovx.talkingdata.TDInterface";
  static constexpr const char* ANDROID_TDAD_CLASS_NAME = "com.quorvan.ovx.talkingdata.TDADInterface";
  static constexpr const char* ANDROID_HMS_CLASS_NAME = "com.quorvan.ovx.huawei.HMSInterface";
  static constexpr const char* ANDROID_OPPO_CLASS_NAME = "com.quorvan.ovx.oppo.OppoInterface";
  static constexpr const char* ANDROID_UC_CLASS_NAME = "com.quorvan.ovx.uc.UCInterface";
  static constexpr const char* ANDROID_360_CLASS_NAME = "com.quorvan.ovx.qihu.QihuInterface";
  static constexpr const char* ANDROID_Tencent_CLASS_NAME = "com.quorvan.ovx.tencent.TencentInterface";
  static constexpr const char* ANDROID_Vivo_CLASS_NAME = "com.quorvan.ovx.vivo.VivoInterface";
  static constexpr const char* ANDROID_XiaoMi_CLASS_NAME = "com.quorvan.ovx.xiaomi.XiaoMiInterface";
  static constexpr const char* ANDROID_SY37_CLASS_NAME = "com.quorvan.ovx.sy37.Sy37Interface";
  static constexpr const char* ANDROID_TMML_CLASS_NAME = "com.quorvan.ovx.tmml.TMMLInterface";
  static constexpr const char* ANDROID_XIAOY_CLASS_NAME = "com.quorvan.ovx.xiaoy.XiaoYInterface";
  static constexpr const char* ANDROID_ADJUST_CLASS_NAME = "com.quorvan.ovx.adjust.AdjustInterface";
  static constexpr const char* ANDROID_TOUTIAO_CLASS_NAME = "com.quorvan.ovx.toutiao.TouTiaoInterface";

  // A ping's time while its answer is awaited.
  static constexpr int32_t kPingWaiting = -99;

  // The answer of a single ping: the url and its time in milliseconds (-1: no answer).
  using PingComplete = Callback<void(const std::string& url, int32_t pingTime)>;
  // The answer of a batch: false (and empty lists) when it was refused because another batch
  // was pending; else its urls, delays and times in batch order.
  using PingsComplete = Callback<void(bool ok, const std::vector<std::string>& urls, const std::vector<int32_t>& delays,
                                      const std::vector<int32_t>& times)>;

  // Made by INSTANCE through the engine.
  explicit AndroidCustomer(engine::Engine& engine);
  static AndroidCustomer& INSTANCE();

  // The fully qualified Java name of `cls`.
  static const char* ClassName(SdkClass cls);
  // The handle of `cls`, made on first use; a failed look-up leaves none, so the next call
  // tries again.
  const engine::AndroidJavaClass& Class(SdkClass cls);
  // One static call of an operation: method `method` of `cls` with `args` (kinds as
  // engine::AndroidJavaClass::CallStatic; maps as DictionaryToMap's result).
  template <class R = void, class... A>
  R CallStatic(SdkClass cls, const std::string& method, const A&... args) {
    return Class(cls).template CallStatic<R>(method, args...);
  }

  // Fills the shared map (made on first use) with the dictionary's entries and returns it;
  // throws std::invalid_argument for an absent dictionary.
  const engine::JavaObjectRef& DictionaryToMap(const TextDictionary& dictionary);

  // --- utility calls of the device family --------------------------------------------------
  std::string GetDeviceID();
  std::string GetCountryCode();
  std::string GetNetOperatorName();
  void ShowMessageOK(const std::string& title, const std::string& message, const std::string& okText);
  // The Android side's own answer, which GameSDK drops.
  bool StartActivity(const std::string& uri, bool newTask);

  // --- operations with a conversion of their own --------------------------------------------
  // "createIAB" of the store with the SKU list record {"SKU": [ids]}: `productList` split at
  // every "|", empty pieces kept.
  void GPRequestProduct(const std::string& productList);
  // "addNotification"(id, content, timeDelay), then its engine log line.
  void RegisterLocalNotify(int32_t id, const std::string& content, int32_t timeDelay);
  // "cancleNotification"(id).
  void UnregisterLocalNotify(int32_t id);

  // --- pings --------------------------------------------------------------------------------
  // "ping"(url, pingTimes, seconds) with at least 1 second, then waits for that url's answer.
  void Ping(const std::string& url, int32_t pingTimes, int32_t overTime, PingComplete onPingComplete);
  // Pings every url; answers once every url has its time. When a batch is pending already, it
  // answers false at once and leaves the pending batch alone. `delayList` pairs with `urls`.
  void Pings(const std::vector<std::string>& urls, const std::vector<int32_t>& delayList, int32_t pingTimes,
             int32_t pingOverTime, PingsComplete onPingsComplete);
  // One ping answer: completes the single ping of that url and every batch entry of it.
  void OnPingCallBack(const std::string& url, int32_t pingTime);
  bool pingsPending() const { return !_pingList.empty(); }
  // Ends the pending batch now, the urls still waiting counted as not answered (-1).
  void ExpirePings();
  // Forgets the pending batch without answering it.
  void DiscardPings();

 private:
  void CompleteBatchWhenAnswered();
  static int32_t PingSeconds(int32_t overTime) { return overTime < 2 ? 1 : overTime; }

  std::array<std::optional<engine::AndroidJavaClass>, kSdkClassCount> _classes;
  std::optional<engine::AndroidJavaObject> _objHashMap;

  std::vector<std::string> _pingList;
  std::vector<int32_t> _pingTimeList;
  std::vector<int32_t> _pingDelayList;
  PingsComplete _onPingsComplete;
  PingComplete _onPingComplete;
  std::string _pingUrl;
};

}  // namespace qv
