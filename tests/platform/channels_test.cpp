// The direct channel SDKs, one table for all eleven families: each row is an operation, the
// static call it must make, and (for the operations that store a callback) an answer of the
// channel with what the script's callback gets and the SDK login state afterwards.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "platform/android_customer.h"
#include "platform/game_sdk.h"
#include "platform_fixture.h"

namespace {

using engine::JavaValue;
using platformtest::CallbackRecorder;
using qv::GameSDK;
using qv::SdkClass;
using Args = std::vector<JavaValue>;
using LoginState = std::optional<std::pair<bool, std::string>>;

// The rows spell this text out in their expected answers, as in "login(true,tok-5f1e)", so a new
// value here has to be put into them as well. It must also stay out of every expected log line,
// because the first test searches the whole log for it.
constexpr const char* kToken = "tok-5f1e";  // what channels answer logins with

// An aggregate filled by position, so the order of the fields is the order of the columns in the
// table, and a new field belongs at the end with a default. A row may stop early and leave the
// rest to the defaults. To reach a later column it fills the ones between with {}, as TencentPay
// does for the login state ahead of its log line.
struct ChannelRow {
  // Also becomes the last part of the test's name, so it has to be unique among the rows.
  const char* name;
  // Runs the operation on the SDK. A lambda makes its callbacks from the recorder, and the label
  // given there ("login", "pay") is what the recorded text starts with.
  std::function<void(GameSDK&, CallbackRecorder&)> call;
  // Serves two purposes: it gives the class name the call is expected on, and it tells the failure
  // test which class to take away.
  SdkClass cls;
  // The Java method's name, which can differ from the operation's: HMSInit calls "initService" and
  // YJSendEvent calls "setData".
  const char* method;
  // What Java receives, in order. Callbacks stay on this side and are not listed, which is why
  // HMSLogin has an empty list although it takes one.
  Args args;
  // The answer, when the operation stores a callback for one.
  const char* receiver = nullptr;
  // What the channel sends along with the receiver name. An empty text is a real answer too:
  // UCLoginWithoutToken and QihuLoginEmpty use it to get a refused login.
  std::string text = {};
  std::string got = {};     // what the callback records ("" when the answer reaches none)
  LoginState login = {};    // the login state after the answer; none: unchanged
  // Compared as a part of the log, so a row can leave out whatever stands around it. An empty text
  // means that nothing is checked.
  std::string logged = {};  // a log line the answer writes (part of it)
};

// GoogleTest finds this by argument-dependent lookup when it prints a parameter, so it has to stay
// in the namespace of ChannelRow. Without it a failure would show the row as raw bytes.
void PrintTo(const ChannelRow& row, std::ostream* out) { *out << row.name; }

// Makes the name suffix of each test. GoogleTest takes only letters, digits and underscores there,
// so anything else is dropped. Two names that differ only in dropped characters would become the
// same name, which GoogleTest rejects.
std::string PrintRow(const testing::TestParamInfo<ChannelRow>& info) {
  std::string name;
  // The cast matters because isalnum is undefined for negative values, which a plain char can hold
  // for text outside ASCII.
  for (const char* c = info.param.name; *c; ++c)
    if (std::isalnum(static_cast<unsigned char>(*c))) name += *c;
  return name;
}

// A login that was accepted, with the token as its response. These states are copied into the
// table while it is being built, so they have to be defined above it.
const LoginState kIn = LoginState({true, kToken});
// A refused login whose text is kept as the response, as YiJie, HMS, 37 and TMML do.
const LoginState kOut = LoginState({false, kToken});
// A refused login with the response cleared. Tencent, Vivo and XiaoMi get here although the answer
// carried a text; UC, Qihu and XiaoY get here because the answer itself was empty.
const LoginState kOutEmpty = LoginState({false, ""});
// Turns a literal into a std::string, so that a text in an argument list is handed to JavaValue as
// a string and not as a pointer.
std::string S(const char* s) { return s; }

// One row a line, its columns as written (the formatter would give each field a line).
// clang-format off
const std::vector<ChannelRow> kRows = {
    // YiJie.
    {"YJInit", [](GameSDK& s, CallbackRecorder&) { s.YJInit(); }, SdkClass::YiJie, "initEasySdk", {}},
    {"YJLoginSuccess", [](GameSDK& s, CallbackRecorder& r) { s.YJLogin("p", r.BoolText("login"), r.Text("logout")); },
     SdkClass::YiJie, "login", {S("p")}, "OnYiJieLoginSuccess", kToken, "login(true,tok-5f1e)", kIn},
    {"YJLoginFailed", [](GameSDK& s, CallbackRecorder& r) { s.YJLogin("p", r.BoolText("login"), r.Text("logout")); },
     SdkClass::YiJie, "login", {S("p")}, "OnYiJieLoginFailed", kToken, "login(false,tok-5f1e)", kOut},
    {"YJLogout", [](GameSDK& s, CallbackRecorder& r) { s.YJLogout("q", r.Text("logout")); }, SdkClass::YiJie,
     "logout", {S("q")}, "OnYiJieLogout", "bye", "logout(bye)", LoginState({false, "bye"})},
    {"YJExit", [](GameSDK& s, CallbackRecorder& r) { s.YJExit(r.Text("exit")); }, SdkClass::YiJie, "exit", {},
     "OnYiJieSDKExit", "x", "exit(x)", LoginState({false, "x"})},
    {"YJSetRoleData", [](GameSDK& s, CallbackRecorder&) { s.YJSetRoleData("1", "n", "9", "z", "zn"); },
     SdkClass::YiJie, "setRoleData", {S("1"), S("n"), S("9"), S("z"), S("zn")}},
    {"YJPaySuccess", [](GameSDK& s, CallbackRecorder& r) { s.YJPay(600, "gem", 2, "info", "url", r.IntText("pay")); },
     SdkClass::YiJie, "pay", {600, S("gem"), 2, S("info"), S("url")}, "OnYiJiePaySuccess", "ok", "pay(0,ok)"},
    {"YJPayFailed", [](GameSDK& s, CallbackRecorder& r) { s.YJPay(600, "gem", 2, "info", "url", r.IntText("pay")); },
     SdkClass::YiJie, "pay", {600, S("gem"), 2, S("info"), S("url")}, "OnYiJiePayFailed", "no", "pay(1,no)"},
    {"YJPayOrderNo", [](GameSDK& s, CallbackRecorder& r) { s.YJPay(600, "gem", 2, "info", "url", r.IntText("pay")); },
     SdkClass::YiJie, "pay", {600, S("gem"), 2, S("info"), S("url")}, "OnYiJiePayOrderNo", "o-7", "pay(2,o-7)"},
    {"YJSendEvent", [](GameSDK& s, CallbackRecorder&) { s.YJSendEvent("k", "{}"); }, SdkClass::YiJie, "setData",
     {S("k"), S("{}")}},
    // Huawei HMS.
    {"HMSInit", [](GameSDK& s, CallbackRecorder&) { s.HMSInit(); }, SdkClass::HMS, "initService", {}},
    {"HMSLoginSuccess", [](GameSDK& s, CallbackRecorder& r) { s.HMSLogin(r.BoolText("login")); }, SdkClass::HMS,
     "login", {}, "OnHMSLoginSuccess", kToken, "login(true,tok-5f1e)", kIn},
    {"HMSLoginFailed", [](GameSDK& s, CallbackRecorder& r) { s.HMSLogin(r.BoolText("login")); }, SdkClass::HMS,
     "login", {}, "OnHMSLoginFailed", kToken, "login(false,tok-5f1e)", kOut},
    {"HMSSetAccount", [](GameSDK& s, CallbackRecorder&) { s.HMSSetAccount("a", "3", "s1", "guild"); }, SdkClass::HMS,
     "savePlayerInfo", {S("a"), S("3"), S("s1"), S("guild")}},
    {"HMSPaySuccess", [](GameSDK& s, CallbackRecorder& r) { s.HMSPay("{}", r.BoolText("pay")); }, SdkClass::HMS, "pay",
     {S("{}")}, "OnHMSPaySuccess", "req", "pay(true,req)"},
    {"HMSPayFailed", [](GameSDK& s, CallbackRecorder& r) { s.HMSPay("{}", r.BoolText("pay")); }, SdkClass::HMS, "pay",
     {S("{}")}, "OnHMSPayFailed", "e", "pay(false,e)"},
    {"HMSCheckCertification", [](GameSDK& s, CallbackRecorder& r) { s.HMSCheckCertification(true, r.Text("adult")); },
     SdkClass::HMS, "checkCertification", {true}, "OnHMSCheckCertification", "1", "adult(1)"},
    {"HMSShowCertification", [](GameSDK& s, CallbackRecorder&) { s.HMSShowCertification(); }, SdkClass::HMS,
     "showCertification", {}},
    // Oppo: its logins leave the login state alone.
    {"OppoInit", [](GameSDK& s, CallbackRecorder&) { s.OppoInit("secret"); }, SdkClass::Oppo, "initSDK",
     {S("secret")}},
    {"OppoLoginSuccess", [](GameSDK& s, CallbackRecorder& r) { s.OppoLogin(r.BoolText("login")); }, SdkClass::Oppo,
     "login", {}, "OnOppoLoginSuccess", kToken, "login(true,tok-5f1e)"},
    {"OppoLoginFailed", [](GameSDK& s, CallbackRecorder& r) { s.OppoLogin(r.BoolText("login")); }, SdkClass::Oppo,
     "login", {}, "OnOppoLoginFailed", kToken, "login(false,tok-5f1e)"},
    {"OppoPay", [](GameSDK& s, CallbackRecorder&) { s.OppoPay("o1", 600, "gem", "desc", "url"); }, SdkClass::Oppo,
     "pay", {S("o1"), 600, S("gem"), S("desc"), S("url")}},
    {"OppoExit", [](GameSDK& s, CallbackRecorder& r) { s.OppoExit(r.None("exit")); }, SdkClass::Oppo, "exit", {},
     "OnOppoExit", "", "exit()"},
    {"OppoCheckVerified", [](GameSDK& s, CallbackRecorder& r) { s.OppoCheckVerified(r.Text("verified")); },
     SdkClass::Oppo, "checkVerifiedInfo", {}, "OnOppoVerified", "18", "verified(18)"},
    // UC: the login answer's token decides; the logout and exit clear the state before the call.
    {"UCInit", [](GameSDK& s, CallbackRecorder&) { s.UCInit(77, true, false, true); }, SdkClass::UC, "initSDK",
     {77, true, false, true}},
    {"UCLogin", [](GameSDK& s, CallbackRecorder& r) { s.UCLogin(r.BoolText("login")); }, SdkClass::UC, "login", {},
     "OnUCLogin", kToken, "login(true,tok-5f1e)", kIn},
    {"UCLoginWithoutToken", [](GameSDK& s, CallbackRecorder& r) { s.UCLogin(r.BoolText("login")); }, SdkClass::UC,
     "login", {}, "OnUCLogin", "", "login(false,)", kOutEmpty},
    {"UCSetAccount", [](GameSDK& s, CallbackRecorder&) { s.UCSetAccount("u", "n", "3", "t", "s"); }, SdkClass::UC,
     "submitRole", {S("u"), S("n"), S("3"), S("t"), S("s")}},
    {"UCPayWithCallback", [](GameSDK& s, CallbackRecorder& r) { s.UCPay("{}", r.BoolText("pay")); }, SdkClass::UC,
     "pay", {S("{}")}, "OnUCPaySuccess", "paid", "pay(true,paid)"},
    {"UCPayFailedWithCallback", [](GameSDK& s, CallbackRecorder& r) { s.UCPay("{}", r.BoolText("pay")); },
     SdkClass::UC, "pay", {S("{}")}, "OnUCPayFailed", "no", "pay(false,no)"},
    {"UCPayOldForm", [](GameSDK& s, CallbackRecorder&) { s.UCPay("{}"); }, SdkClass::UC, "pay", {S("{}")},
     "OnUCPaySuccess", "paid", ""},
    {"UCExitOK", [](GameSDK& s, CallbackRecorder& r) { s.UCExit(r.BoolText("exit")); }, SdkClass::UC, "exit", {},
     "OnUCExitOK", "x", "exit(true,x)"},
    {"UCExitCancel", [](GameSDK& s, CallbackRecorder& r) { s.UCExit(r.BoolText("exit")); }, SdkClass::UC, "exit", {},
     "OnUCExitCancel", "x", "exit(false,x)"},
    // Qihu 360: the exit always reports true.
    {"QihuInit", [](GameSDK& s, CallbackRecorder&) { s.QihuInit(); }, SdkClass::Qihu360, "initSDK", {}},
    {"QihuLogin", [](GameSDK& s, CallbackRecorder& r) { s.QihuLogin(r.BoolText("login")); }, SdkClass::Qihu360,
     "login", {}, "OnQihuLogin", kToken, "login(true,tok-5f1e)", kIn, "360sdk, OnQihuLogin succeeded"},
    {"QihuLoginEmpty", [](GameSDK& s, CallbackRecorder& r) { s.QihuLogin(r.BoolText("login")); }, SdkClass::Qihu360,
     "login", {}, "OnQihuLogin", "", "login(false,)", kOutEmpty, "360sdk, OnQihuLogin failed"},
    {"QihuSwitchAccount", [](GameSDK& s, CallbackRecorder& r) { s.QihuSwitchAccount(r.BoolText("login")); },
     SdkClass::Qihu360, "switchAccount", {}, "OnQihuLogin", kToken, "login(true,tok-5f1e)", kIn},
    {"QihuPay", [](GameSDK& s, CallbackRecorder& r) { s.QihuPay("info", 3, r.BoolText("pay")); }, SdkClass::Qihu360,
     "pay", {S("info"), 3}, "OnQihuPayFailed", "no", "pay(false,no)"},
    {"QihuSubmitRole", [](GameSDK& s, CallbackRecorder&) { s.QihuSubmitRole("{}"); }, SdkClass::Qihu360, "submitRole",
     {S("{}")}},
    {"QihuExit", [](GameSDK& s, CallbackRecorder& r) { s.QihuExit(r.BoolText("exit")); }, SdkClass::Qihu360, "exit",
     {}, "OnQihuExit", "q", "exit(true,q)", LoginState({false, "q"})},
    {"QihuDestroy", [](GameSDK& s, CallbackRecorder&) { s.QihuDestroy(); }, SdkClass::Qihu360, "destroy", {}},
    // Tencent: a refused login clears the response.
    {"TencentInit", [](GameSDK& s, CallbackRecorder&) { s.TencentInit(); }, SdkClass::Tencent, "init", {}},
    {"TencentLoginSuccess", [](GameSDK& s, CallbackRecorder& r) { s.TencentLogin(2, r.BoolText("login")); },
     SdkClass::Tencent, "login", {2}, "OnTencentLoginSuccess", kToken, "login(true,tok-5f1e)", kIn,
     "Tencent sdk, OnTencentLoginSuccess succeeded"},
    {"TencentLoginFailed", [](GameSDK& s, CallbackRecorder& r) { s.TencentLogin(2, r.BoolText("login")); },
     SdkClass::Tencent, "login", {2}, "OnTencentLoginFailed", kToken, "login(false,tok-5f1e)", kOutEmpty},
    {"TencentLogout", [](GameSDK& s, CallbackRecorder&) { s.TencentLogout(); }, SdkClass::Tencent, "logout", {}},
    {"TencentPay", [](GameSDK& s, CallbackRecorder& r) { s.TencentPay("z1", "60", true, r.BoolText("pay")); },
     SdkClass::Tencent, "pay", {S("z1"), S("60"), true}, "OnTencentPaySuccess", "t", "pay(true,t)", {},
     "Tencent sdk, OnTencentPaySuccess"},
    // Vivo and XiaoMi: refused logins clear the response; exits leave the state alone.
    {"VivoInit", [](GameSDK& s, CallbackRecorder&) { s.VivoInit("app", true); }, SdkClass::Vivo, "init",
     {S("app"), true}},
    {"VivoLoginSuccess", [](GameSDK& s, CallbackRecorder& r) { s.VivoLogin(r.BoolText("login"), r.Text("logout")); },
     SdkClass::Vivo, "login", {}, "OnVivoLoginSuccess", kToken, "login(true,tok-5f1e)", kIn,
     "Vivosdk: OnVivoLoginSuccess succeeded"},
    {"VivoLoginFailed", [](GameSDK& s, CallbackRecorder& r) { s.VivoLogin(r.BoolText("login"), r.Text("logout")); },
     SdkClass::Vivo, "login", {}, "OnVivoLoginFailed", kToken, "login(false,tok-5f1e)", kOutEmpty},
    {"VivoLoginOut", [](GameSDK& s, CallbackRecorder& r) { s.VivoLogin(r.BoolText("login"), r.Text("logout")); },
     SdkClass::Vivo, "login", {}, "OnVivoLoginOut", "gone", "logout(gone)", LoginState({false, "gone"}),
     "Vivosdk: OnVivoLoginOut:gone"},
    {"VivoExit", [](GameSDK& s, CallbackRecorder& r) { s.VivoExit(r.Text("exit")); }, SdkClass::Vivo, "exit", {},
     "OnVivoExit", "e", "exit(e)"},
    {"VivoSubmitRole", [](GameSDK& s, CallbackRecorder&) { s.VivoSubmitRole("1", "2", "n", "s"); }, SdkClass::Vivo,
     "submitRole", {S("1"), S("2"), S("n"), S("s")}},
    {"VivoPay", [](GameSDK& s, CallbackRecorder& r) { s.VivoPay("{}", r.BoolText("pay")); }, SdkClass::Vivo, "pay",
     {S("{}")}, "OnVivoPaySuccess", "p", "pay(true,p)", {}, "Vivosdk: OnVivoPaySuccess:p"},
    {"XiaoMiLoginSuccess",
     [](GameSDK& s, CallbackRecorder& r) { s.XiaoMiLogin(r.BoolText("login"), r.Text("logout")); },
     SdkClass::XiaoMi, "login", {}, "OnXiaoMiLoginSuccess", kToken, "login(true,tok-5f1e)", kIn,
     "XiaoMisdk: OnXiaoMiLoginSuccess succeeded"},
    {"XiaoMiLoginFailed",
     [](GameSDK& s, CallbackRecorder& r) { s.XiaoMiLogin(r.BoolText("login"), r.Text("logout")); },
     SdkClass::XiaoMi, "login", {}, "OnXiaoMiLoginFailed", kToken, "login(false,tok-5f1e)", kOutEmpty},
    {"XiaoMiLoginOut", [](GameSDK& s, CallbackRecorder& r) { s.XiaoMiLogin(r.BoolText("login"), r.Text("logout")); },
     SdkClass::XiaoMi, "login", {}, "OnXiaoMiLoginOut", "gone", "logout(gone)", LoginState({false, "gone"})},
    {"XiaoMiExit", [](GameSDK& s, CallbackRecorder& r) { s.XiaoMiExit(r.Text("exit")); }, SdkClass::XiaoMi, "exit",
     {}, "OnXiaoMiExit", "e", "exit(e)"},
    {"XiaoMiPay", [](GameSDK& s, CallbackRecorder& r) { s.XiaoMiPay("{}", r.BoolText("pay")); }, SdkClass::XiaoMi,
     "pay", {S("{}")}, "OnXiaoMiPayFailed", "p", "pay(false,p)"},
    // 37: a refused login keeps its text; the forced return to login writes "BackToLogin".
    {"Sy37Init", [](GameSDK& s, CallbackRecorder& r) { s.Sy37Init("key", r.Text("back")); }, SdkClass::Sy37, "init",
     {S("key")}, "OnSy37BackToLoginSuccess", "any", "back(any)", LoginState({false, "BackToLogin"})},
    {"Sy37LoginSuccess", [](GameSDK& s, CallbackRecorder& r) { s.Sy37Login(r.BoolText("login")); }, SdkClass::Sy37,
     "login", {}, "OnSy37LoginSuccess", kToken, "login(true,tok-5f1e)", kIn},
    {"Sy37LoginFailed", [](GameSDK& s, CallbackRecorder& r) { s.Sy37Login(r.BoolText("login")); }, SdkClass::Sy37,
     "login", {}, "OnSy37LoginFailed", kToken, "login(false,tok-5f1e)", kOut},
    {"Sy37ChangeAccount", [](GameSDK& s, CallbackRecorder&) { s.Sy37ChangeAccount(); }, SdkClass::Sy37,
     "changeAccount", {}},
    {"Sy37Pay", [](GameSDK& s, CallbackRecorder& r) { s.Sy37Pay("{}", r.BoolText("pay")); }, SdkClass::Sy37, "pay",
     {S("{}")}, "OnSy37PaySuccess", "p", "pay(true,p)"},
    {"Sy37SubmitRoleInfo", [](GameSDK& s, CallbackRecorder&) { s.Sy37SubmitRoleInfo("{}"); }, SdkClass::Sy37,
     "submitRoleInfo", {S("{}")}},
    {"Sy37ExitOK", [](GameSDK& s, CallbackRecorder& r) { s.Sy37Exit(r.BoolText("exit")); }, SdkClass::Sy37, "exit",
     {}, "OnSy37ExitOK", "e", "exit(true,e)", LoginState({false, "e"})},
    {"Sy37ExitCancel", [](GameSDK& s, CallbackRecorder& r) { s.Sy37Exit(r.BoolText("exit")); }, SdkClass::Sy37,
     "exit", {}, "OnSy37ExitCancel", "e", "exit(false,e)"},
    {"Sy37ShowPersonal", [](GameSDK& s, CallbackRecorder&) { s.Sy37ShowPersonal(); }, SdkClass::Sy37, "showPersonal",
     {}},
    // TMML: its pay callback takes one text.
    {"TMMLLoginSuccess", [](GameSDK& s, CallbackRecorder& r) { s.TMMLLogin(r.BoolText("login")); }, SdkClass::TMML,
     "login", {}, "OnTMMLLoginSuccess", kToken, "login(true,tok-5f1e)", kIn},
    {"TMMLLoginFailed", [](GameSDK& s, CallbackRecorder& r) { s.TMMLLogin(r.BoolText("login")); }, SdkClass::TMML,
     "login", {}, "OnTMMLLoginFailed", kToken, "login(false,tok-5f1e)", kOut},
    {"TMMLPay", [](GameSDK& s, CallbackRecorder& r) { s.TMMLPay(600, "gem", "info", r.Text("pay")); },
     SdkClass::TMML, "pay", {600, S("gem"), S("info")}, "OnTMMLPay", "r", "pay(r)"},
    // XiaoY: the login answer's player id decides.
    {"XiaoYLogin", [](GameSDK& s, CallbackRecorder& r) { s.XiaoYLogin(r.BoolText("login"), r.Text("logout")); },
     SdkClass::XiaoY, "login", {}, "OnXiaoYLogin", kToken, "login(true,tok-5f1e)", kIn,
     "XiaoYsdk: OnXiaoYLogin succeeded"},
    {"XiaoYLoginEmpty", [](GameSDK& s, CallbackRecorder& r) { s.XiaoYLogin(r.BoolText("login"), r.Text("logout")); },
     SdkClass::XiaoY, "login", {}, "OnXiaoYLogin", "", "login(false,)", kOutEmpty},
    {"XiaoYLogout", [](GameSDK& s, CallbackRecorder& r) { s.XiaoYLogout(r.Text("logout")); }, SdkClass::XiaoY,
     "logout", {}, "OnXiaoYLoginOut", "g", "logout(g)", LoginState({false, "g"}), "XiaoYsdk: OnXiaoYLoginOut:g"},
    {"XiaoYExit", [](GameSDK& s, CallbackRecorder& r) { s.XiaoYExit(r.Text("exit")); }, SdkClass::XiaoY, "exit", {},
     "OnXiaoYExit", "e", "exit(e)"},
    {"XiaoYSubmitRole", [](GameSDK& s, CallbackRecorder&) { s.XiaoYSubmitRole("1", "n", "s"); }, SdkClass::XiaoY,
     "submitRole", {S("1"), S("n"), S("s")}},
    {"XiaoYPay", [](GameSDK& s, CallbackRecorder& r) { s.XiaoYPay("{}", r.BoolText("pay")); }, SdkClass::XiaoY, "pay",
     {S("{}")}, "OnXiaoYPayFailed", "p", "pay(false,p)", {}, "XiaoYsdk: OnXiaoYPayFailed:p"},
};
// clang-format on

class ChannelTest : public platformtest::PlatformTest, public testing::WithParamInterface<ChannelRow> {
 protected:
  // Runs for the plain TEST_F cases further down as well, which have no row, so GetParam() must
  // not be used here.
  void SetUp() override {
    DefineSdk();
    // Starting from false and "" would hide mistakes: a row that expects kOutEmpty would pass even
    // if its answer wrote nothing.
    sdk().SetSDKLoginState(true, kToken);  // a login in force, so that every change shows
  }
  // Joins the flag and the response into one value that compares directly with a row's login
  // column. The result always holds a value, so it never equals the empty column that stands for
  // "unchanged"; the tests put the earlier state in its place.
  LoginState Login() { return LoginState({sdk().IsSDKLogin(), sdk().GetSDKLoginResponse()}); }
};

// Follows a row from start to end: the operation runs, the recorded Java call is compared, the
// channel's answer is sent, and then the callback, the login state and the log are checked. A
// second answer shows that the callback is still stored.
TEST_P(ChannelTest, TheOperationMakesItsCallAndTheAnswerReachesItsCallback) {
  const ChannelRow& row = GetParam();
  row.call(sdk(), recorder);
  // Read after the operation and not ahead of it, because the operation may change the state
  // itself. UCExit clears it before its call, so for UCExitCancel the state that the answer must
  // leave alone is {false, ""} and not the login from SetUp.
  const LoginState before = Login();
  const auto& call = LastCall();
  EXPECT_EQ(call.className, qv::AndroidCustomer::ClassName(row.cls));
  EXPECT_EQ(call.method, row.method);
  // Compares number, order and values at once. YJPay(600, "gem", 2, "info", "url", callback) has
  // to arrive as 600, "gem", 2, "info", "url".
  EXPECT_EQ(call.args, row.args);
  // Operations without an answer, such as YJInit, are done once their call has been compared.
  if (row.receiver == nullptr) return;

  Answer(row.receiver, row.text);
  // Gives the answer one frame to arrive; the checks below describe the state after that frame.
  Frames(1);
  // An empty column means no record at all, which differs from a record of an empty text. In
  // UCPayOldForm the answer "paid" arrives, but the operation was given no callback, so the list
  // has to be empty. Take also empties the recorder, which the count after the second answer
  // relies on.
  EXPECT_EQ(recorder.Take(), row.got.empty() ? std::vector<std::string>{} : std::vector<std::string>{row.got});
  // A filled column is the exact state expected; an empty one asks for the state the operation
  // left behind.
  EXPECT_EQ(Login(), row.login ? row.login : before);
  if (!row.logged.empty()) {
    EXPECT_TRUE(log_.Contains(row.logged)) << row.logged;
  }
  // This covers the log of the operation and of its answer together. Login lines therefore report
  // only the outcome, as in "360sdk, OnQihuLogin succeeded", while other answers may be written
  // with their text, as in "Vivosdk: OnVivoLoginOut:gone".
  EXPECT_FALSE(log_.Contains(kToken)) << "login answers carry tokens: they never reach the log";

  // The same answer again, with no new operation in between. If the callback were dropped after
  // its first use, the count would be 0 here instead of 1.
  Answer(row.receiver, row.text);
  Frames(1);
  EXPECT_EQ(recorder.Take().size(), row.got.empty() ? 0u : 1u) << "a second answer reaches the same callback";
}

// The rows with an answer.
class ChannelAnswerTest : public ChannelTest {};

// Picks the rows by their receiver and not by their text, so OppoExit, which is answered with an
// empty text, stays in. The rows need a fixture type of their own because a suite is instantiated
// as a whole: every TEST_P of ChannelTest runs with the full table.
std::vector<ChannelRow> AnsweredRows() {
  std::vector<ChannelRow> out;
  for (const ChannelRow& row : kRows)
    if (row.receiver != nullptr) out.push_back(row);
  return out;
}

// Sends the answer without running the operation first, as when a channel logs the player out on
// its own. Writing the login state must therefore not depend on a callback being there.
TEST_P(ChannelAnswerTest, AnAnswerWithoutAStoredCallbackStillWritesTheLoginState) {
  const ChannelRow& row = GetParam();
  // No operation has run, so this is the login from SetUp. UCExitOK has to keep {true, token}
  // here, whereas in the test above UCExit had already cleared it.
  const LoginState before = Login();
  Answer(row.receiver, row.text);
  Frames(1);
  EXPECT_TRUE(recorder.got().empty());
  EXPECT_EQ(Login(), row.login ? row.login : before);
}

// Runs each operation with its Java class taken away. The error must not leave the SDK as an
// exception; it goes to the log and, where the callback can express a failure, to the callback.
TEST_P(ChannelTest, AFailedCallIsLoggedAndAnsweredToItsSuccessCallback) {
  const ChannelRow& row = GetParam();
  // Has to come after SetUp, which defines the classes, and before the operation, which then fails
  // on looking up its class.
  sim().RemoveClass(qv::AndroidCustomer::ClassName(row.cls));
  row.call(sdk(), recorder);
  EXPECT_TRUE(log_.Contains(std::string(qv::AndroidCustomer::ClassName(row.cls)))) << "the error names the class";
  // Callbacks that report success or failure get the failure with the error's text; the others
  // wait for an answer of their kind.
  const std::vector<std::string> got = recorder.Take();
  // The answers were taken before any frame ran, so a failure has to reach its callback during the
  // call itself. The loop may run zero times, because a callback such as that of YJExit gets
  // nothing.
  for (const std::string& answer : got) {
    // Two forms of failure are accepted: false for callbacks with a flag, and the code 1 for
    // YJPay, the same code that OnYiJiePayFailed gives. The expected text stops after the package
    // prefix, so one check fits every channel's class name.
    EXPECT_TRUE(answer.find("(false,java.lang.ClassNotFoundException: com.quorvan.ovx.") != std::string::npos ||
                answer.find("pay(1,java.lang.ClassNotFoundException: com.quorvan.ovx.") == 0)
        << answer;
  }
  // Reads the kind of callback from the answer the row expects. "login(true,tok-5f1e)" and
  // "exit(false,x)" carry a flag and "pay(0,ok)" carries a code, so they count; "logout(bye)" and
  // "adult(1)" do not.
  const bool reportsOutcome = row.got.find("(true,") != std::string::npos ||
                              row.got.find("(false,") != std::string::npos || row.got.starts_with("pay(");
  // TMMLPay expects "pay(r)", which starts like a payment with a code but has only a text, so it
  // is left out. For the others exactly one answer is due: YJLogin stores a login and a logout
  // callback, and only the login one may hear of the failure.
  if (reportsOutcome && row.got.find("pay(r)") == std::string::npos) {
    EXPECT_EQ(got.size(), 1u);
  }
  // One more frame shows that the failed call is not made later either.
  Frames(1);
  EXPECT_TRUE(sim().calls().empty());
}

// Runs both TEST_P cases of ChannelTest with every row, under names such as
// Channels/ChannelTest.<test>/YJInit.
INSTANTIATE_TEST_SUITE_P(Channels, ChannelTest, testing::ValuesIn(kRows), PrintRow);
// The derived fixture does not inherit the TEST_P cases of ChannelTest, so only the test written
// for answers runs here.
INSTANTIATE_TEST_SUITE_P(Channels, ChannelAnswerTest, testing::ValuesIn(AnsweredRows()), PrintRow);

// With the class gone neither call can succeed, so a cleared state shows that the clearing does
// not wait for the result.
TEST_F(ChannelTest, UCLogoutAndExitClearTheStateBeforeTheirCallEvenWhenItFails) {
  sim().RemoveClass(qv::AndroidCustomer::ANDROID_UC_CLASS_NAME);
  sdk().UCLogout();
  EXPECT_EQ(Login(), kOutEmpty);
  // Puts the login back, since otherwise the state cleared by UCLogout would make the check on
  // UCExit pass by itself.
  sdk().SetSDKLoginState(true, kToken);
  sdk().UCExit(nullptr);
  EXPECT_EQ(Login(), kOutEmpty);
}

// The order is the reverse of UC's: the call comes first, and a failure leaves the player logged
// in.
TEST_F(ChannelTest, TencentLogoutClearsTheStateOnlyWhenItsCallReturned) {
  sim().RemoveClass(qv::AndroidCustomer::ANDROID_Tencent_CLASS_NAME);
  sdk().TencentLogout();
  EXPECT_EQ(Login(), LoginState({true, kToken})) << "the class is missing";
  // Brings the class back. The second logout has to find it, so the earlier failure must not be
  // remembered.
  DefineSdk();
  sdk().TencentLogout();
  EXPECT_EQ(Login(), kOutEmpty);
}

TEST_F(ChannelTest, TencentLoginRecordAndTheCallsThatOnlyLog) {
  sim().SetStaticResult(qv::AndroidCustomer::ANDROID_Tencent_CLASS_NAME, "getLoginRecord", "()Ljava/lang/String;",
                        "record-1");
  EXPECT_EQ(sdk().TencentGetLoginRecord(), "record-1");
  // With the class gone the same query answers an empty text and does not throw.
  sim().RemoveClass(qv::AndroidCustomer::ANDROID_Tencent_CLASS_NAME);
  EXPECT_EQ(sdk().TencentGetLoginRecord(), "");
  // The first record query left a call in the list, which would spoil the check that XiaoYInit
  // makes none. The log is not affected, so the line written by the query can still be looked for
  // at the end.
  sim().ClearCalls();
  sdk().XiaoYInit();
  EXPECT_TRUE(sim().calls().empty()) << "XiaoYInit makes no call";
  EXPECT_TRUE(log_.Contains("XiaoYsdk: XiaoYInit"));
  EXPECT_TRUE(log_.Contains("Tencent sdk, TencentGetLoginRecord"));
}

// The extra table is passed to Java as a HashMap. A table with entries is converted, while a nil
// one stops the operation before anything reaches Java.
TEST_F(ChannelTest, OppoSetAccountPassesItsExtraMapOrNothingWhenTheTableIsNil) {
  sdk().OppoSetAccount("u", "name", 9, 3, "s3", 12, qv::TextDictionary{{"vip", "2"}});
  const auto& call = LastCall();
  EXPECT_EQ(call.method, "reportGameInfo");
  EXPECT_EQ(call.signature, "(Ljava/lang/String;Ljava/lang/String;IILjava/lang/String;ILjava/util/HashMap;)V");
  // One map argument with one entry. The simulator keeps the contents of maps apart from the plain
  // arguments.
  EXPECT_EQ(call.maps, (std::vector<engine::AndroidSimulator::MapEntries>{{{"vip", "2"}}}));
  sim().ClearCalls();
  // A default-constructed TextDictionary is the nil table, which DictionaryToMap refuses with an
  // exception. The operation catches it, so all that remains is the log line.
  sdk().OppoSetAccount("u", "name", 9, 3, "s3", 12, qv::TextDictionary());
  EXPECT_TRUE(sim().calls().empty());
  EXPECT_TRUE(log_.Contains("GameSDK.OppoSetAccount failed"));
}

}  // namespace
