/*
 * Checks the reference generator at two scales. A small made-up family of types, bound by the
 * Register functions below, is turned into Markdown and Lua annotation files whose text is
 * compared with expected pieces. Then the program's own binding lists go through the same
 * generator, and the number of classes in each is held against a fixed size. Both tests need an
 * empty error from the generator before they look at its output.
 */
#include "tools/apidocs/api_reference.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

#include "engine/core/component.h"
#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "services/queue/callback.h"
#include "support/engine_test.h"

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

// A small bound family that shows every kind of member the reference describes.
struct Gauge {
  // The C++ type decides the Lua one in the text: this double is described as number, while the
  // int members become integer.
  double level = 0;
  // Bound with the same Field call as level; being const is what makes it read-only in the
  // reference.
  const int limit = 9;
  qv::Callback<void(bool, std::string)> onFull;
  static inline int made = 0;

  void Fill(double amount) { level += amount; }
  // Two overloads under one Lua name, so that the reference has to list both forms.
  int Count() const { return 1; }
  int Count(int from) const { return from; }
  // Bound as the constructor, so its parameter shows up as the a1 of Demo.Gauge(a1: number).
  static Gauge Make(double level) {
    Gauge g;
    g.level = level;
    return g;
  }
};

class Dial : public engine::Behaviour {
 public:
  std::string label;
};

// A free function taking the object serves as a getter. The optional result is what the reference
// writes as string|nil.
std::optional<std::string> Label(Dial& d) { return d.label.empty() ? std::nullopt : std::optional(d.label); }

// Each call in the chain stands for one kind of member, and the expected lines in the first test
// follow from it: a change here needs the same change there. The nullptr in the getter's place
// makes onFull write-only.
void RegisterGauge(lua_State* L) {
  engine::LuaClass<Gauge>(L, "Demo.Gauge")
      .Constructor<&Gauge::Make>()
      .Method<&Gauge::Fill>("Fill")
      .Method<engine::LuaForm<int() const>(&Gauge::Count), engine::LuaForm<int(int) const>(&Gauge::Count)>("Count")
      .Field<&Gauge::level>("level")
      .Field<&Gauge::limit>("limit")
      .Property<nullptr, &qv::LuaCallbackSetter<&Gauge::onFull>>("onFull")
      .StaticField<&Gauge::made>("made")
      .Constant("Max", 99);
}
void RegisterBehaviour(lua_State* L) { engine::LuaClass<engine::Behaviour>(L, "Behaviour"); }
// Has a base but no constructor and no setter, the cases Gauge leaves out.
void RegisterDial(lua_State* L) {
  engine::LuaClass<Dial>(L, "Demo.Dial").Base<engine::Behaviour>().Property<&Label>("label");
}

class ApiReferenceTest : public qvtest::EngineTest {};

TEST_F(ApiReferenceTest, TheReferenceDescribesEveryKindOfMemberFromTheRegistrations) {
  // The base and the class derived from it are put in different lists, so the link from Demo.Dial
  // to Behaviour crosses from one list to the other.
  const qvapidocs::Reference ref = qvapidocs::GenerateReference(
      {{"BindFirst", "first", {&RegisterBehaviour}}, {"BindSecond", "second", {&RegisterGauge, &RegisterDial}}});
  ASSERT_EQ(ref.error, "");
  ASSERT_EQ(ref.files.size(), 3u);
  // Lists keep their order, and so do the classes within a list, by registrar.
  EXPECT_EQ(ref.classNames, (std::vector<std::pair<std::string, std::vector<std::string>>>{
                                {"BindFirst", {"Behaviour"}}, {"BindSecond", {"Demo.Gauge", "Demo.Dial"}}}));

  const std::string& md = ref.files.at("api.md");
  // Each piece is searched for on its own, so the order of the pieces in the file is not checked.
  for (const char* line : {
           "- BindSecond: 2 classes",
           "### Demo.Gauge\n\nNo bound base. Constructor: `Demo.Gauge(a1: number): Demo.Gauge`.",
           "- `Demo.Gauge:Fill(a1: number)`: method\n",
           "- `Demo.Gauge:Count(): integer`: method (one of 2 forms)",
           "- `Demo.Gauge:Count(a1: integer): integer`: method (one of 2 forms)",
           "- `level: number`: property, read and write",
           "- `limit: integer`: property, read-only",
           "- `onFull: fun(a1: boolean, a2: string)`: property, write-only",
           "- `made: integer`: static property, read and write",
           "- `Max = 99`: constant",
           "### Demo.Dial\n\nBase: `Behaviour`. No constructor.",
           "- `label: string|nil`: property, read-only",
           "## Callback types",
           "- `fun(a1: boolean, a2: string)`",
       })
    EXPECT_THAT(md, HasSubstr(line));

  const std::string& lua = ref.files.at("lua/second.lua");
  // Lua has one declaration for a name, so the further form of Count becomes an overload with self
  // written out, and the constructor becomes an overload on the class table.
  for (const char* line : {
           "---@meta\n",
           "Demo = Demo or {}\n",
           "---@class Demo.Gauge\n---@field level number read and write\n",
           "---@field made integer static, read and write\n",
           "---@field Max integer 99\n",
           "---@overload fun(a1: number): Demo.Gauge\nDemo.Gauge = {}\n",
           "---@param a1 number\nfunction Demo.Gauge:Fill(a1) end\n",
           "---@overload fun(self: Demo.Gauge, a1: integer): integer\n---@return integer\nfunction Demo.Gauge:Count() "
           "end",
           "---@class Demo.Dial : Behaviour\n",
       })
    EXPECT_THAT(lua, HasSubstr(line));
  EXPECT_THAT(lua, Not(HasSubstr("Demo = Demo or {}\n\nDemo = Demo")));  // a namespace table once per file
}

// The binding lists of the program against the numbers of types each is to bind. Beside those
// types the program binds a few records and handles that bound members hand out (a timer's task,
// a download task, a trigger entry, event data): each takes an entry of its own, and is not
// counted against its list's size.
TEST_F(ApiReferenceTest, TheThreeBindingListsRegisterOneClassAnEntryAndSayHowFarEachIsFromItsFullSize) {
  const std::set<std::string> handedOut = {"GameResDownloadTask",
                                           "GameResLoader.GameResAssetBundle",
                                           "GameAsyncResInfo",
                                           "BaseEventData",
                                           "PointerEventData",
                                           "UIStatusControl.Status",
                                           "EventTriggerUtil.Entry",
                                           "UTimer.UTimerTask",
                                           "UAnimation.Tween.EaseFunction",
                                           "TweenPlayer.TweenActionSerialized",
                                           "TweenPlayer.TweenEventSerialized",
                                           "UAnimation.TweenEventSender",
                                           "CrossAssetBundleGroup",
                                           "AssetBundleGroup.Request",
                                           "AssetBundleGroup.AssetBundleManifestWrapper",
                                           "GameSDK.RoutGroupInfo"};
  const std::vector<qvapidocs::BindingList> lists = qvapidocs::ProgramLists();
  const qvapidocs::Reference ref = qvapidocs::GenerateReference(lists);
  ASSERT_EQ(ref.error, "");
  // Matched to the lists by position, so the order of ProgramLists() matters here.
  const int full[] = {157, 55, 139};
  ASSERT_EQ(ref.classNames.size(), 3u);
  for (size_t i = 0; i < lists.size(); ++i) {
    const std::vector<std::string>& names = ref.classNames[i].second;
    // Counts the handed-out types too, as each has a registrar of its own.
    EXPECT_EQ(names.size(), lists[i].registrars.size()) << lists[i].name << ": one class an entry";
    const auto extra =
        std::count_if(names.begin(), names.end(), [&](const std::string& n) { return handedOut.count(n) > 0; });
    // With 160 names of which 5 are handed out, 155 count against the size of 157.
    const int count = static_cast<int>(names.size() - static_cast<size_t>(extra));
    // Only an upper bound: a list that is still short passes, and the line printed below tells how
    // many types remain.
    EXPECT_LE(count, full[i]) << lists[i].name;
    std::printf("%s: %d of %d types bound, %d to go (and %d handed-out types)\n", lists[i].name.c_str(), count, full[i],
                full[i] - count, static_cast<int>(extra));
  }
}

}  // namespace
