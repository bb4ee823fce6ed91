/*
 * Exercises LuaClass bindings from the script side, with components, values held in userdata,
 * shared handles, constants and static helpers. RegisterDemo binds the sample types under the Demo
 * table. The ClassTest fixture makes one Counter component, publishes it through g_counter and
 * starts an environment that runs RegisterDemo, so scripts reach that same object as the global c.
 * Tests then run Lua snippets through Run, Eval and ErrorOf and compare the outcome with the C++
 * state or the error text.
 */
#include <gmock/gmock.h>

#include <cmath>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>

#include "engine/luart/lua_class.h"
#include "support/lua_fixture.h"

namespace {

using luatest::LuaTest;
using testing::HasSubstr;

class Widget : public engine::Behaviour {
 public:
  int size() const { return size_; }
  void set_size(int s) { size_ = s; }
  std::string Describe() const { return "widget " + name(); }

 private:
  int size_ = 3;
};

class Counter : public Widget {
 public:
  // Shared by all counters and all tests in the process, so the ClassTest constructor sets it back
  // to 0.
  static inline int total = 0;
  static inline const int kLimit = 99;
  static int Total() { return total; }

  int Add(int n) {
    value += n;
    total += n;
    return value;
  }
  std::string Bump() { return "none"; }
  std::string Bump(int n) { return "int " + std::to_string(n); }
  std::string Bump(const std::string& s) { return "text " + s; }
  // The double is truncated before the sum: Bump(1, 2.5) gives 1 + 2, hence "two 3".
  std::string Bump(int a, double b) { return "two " + std::to_string(a + static_cast<int>(b)); }
  void Jam(const std::string& why) { throw std::runtime_error("counter jammed: " + why); }
  std::tuple<int, std::string> Split() const { return {value, "rest"}; }
  bool Same(Counter* other) const { return other == this; }
  bool IsNull(Counter* other) const { return other == nullptr; }
  Widget* AsWidget() { return this; }

  int value = 0;
  int step = 1;
  const std::string label = "fixed";
};

// An extension method: a free function taking the object first.
std::string Shout(Counter& c, const std::string& what) { return what + "!" + std::to_string(c.value); }

// One free function for each Bump overload, because a bare &Counter::Bump does not say which
// overload is meant. They are bound together under one script name and told apart by argument
// count, then type.
std::string BumpNone(Counter& c) { return c.Bump(); }
std::string BumpInt(Counter& c, int n) { return c.Bump(n); }
std::string BumpText(Counter& c, const std::string& s) { return c.Bump(s); }
std::string BumpTwo(Counter& c, int a, double b) { return c.Bump(a, b); }

struct Vec2 {
  // Live instances: constructors add one, the destructor takes one away. The copy constructor is
  // written out so that copies count too, and since that leaves no implicit move constructor,
  // moves are counted through it as well.
  static inline int alive = 0;
  Vec2(double x_, double y_) : x(x_), y(y_) { ++alive; }
  Vec2(const Vec2& o) : x(o.x), y(o.y) { ++alive; }
  ~Vec2() { --alive; }
  double Length() const { return std::sqrt(x * x + y * y); }
  Vec2 Scaled(double k) const { return {x * k, y * k}; }
  static Vec2 Zero() { return {0, 0}; }
  double x, y;
};

// A class that scripts hold by shared handle: its own members are bound, not shims over the handle.
class Account {
 public:
  int Deposit(int amount) { return balance += amount; }
  int Deposit(int amount, int times) { return balance += amount * times; }
  int Balance() const { return balance; }
  const std::string& owner() const { return owner_; }
  void set_owner(std::string owner) { owner_ = std::move(owner); }
  static int Rate() { return 3; }

  int balance = 0;
  const int number = 7;

 private:
  std::string owner_ = "nobody";
};
using AccountPtr = std::shared_ptr<Account>;

AccountPtr g_account;
AccountPtr TheAccount() { return g_account; }
AccountPtr NoAccount() { return nullptr; }
AccountPtr OpenAccount() { return std::make_shared<Account>(); }
// An extension method over the object, and one in the older form over the handle itself.
std::string Statement(Account& a, const std::string& prefix) { return prefix + std::to_string(a.balance); }
// Works on the handle, not the Account, so an empty handle is valid input: its use_count() is 0
// and the answer is false.
bool IsShared(AccountPtr& self) { return self.use_count() > 1; }

// A shared handle of a derived class reaches the base handle's members through its object.
class Savings : public Account {
 public:
  // Integer division: a balance of 100 adds 10, and one from 0 to 9 adds nothing.
  int Interest() { return Deposit(balance / 10); }
};
using SavingsPtr = std::shared_ptr<Savings>;
SavingsPtr OpenSavings() { return std::make_shared<Savings>(); }
SavingsPtr NoSavings() { return nullptr; }

// Values whose push miscounts what it leaves: a wrapper returning one hands scripts the wrong values.
struct PushesTwoSaysOne {};
struct PushesOneSaysTwo {};
PushesTwoSaysOne Leak(Counter&) { return {}; }
PushesOneSaysTwo Short(Counter&) { return {}; }

}  // namespace

// A specialisation must stand in a namespace that encloses engine::LuaType, so the unnamed
// namespace is closed for these two and opened again after them.
template <>
struct engine::LuaType<PushesTwoSaysOne> {
  // Push answers how many values it left on the stack. This one leaves 2 and answers 1, which the
  // stack check must notice.
  static int Push(lua_State* L, PushesTwoSaysOne) {
    lua_pushinteger(L, 1);
    lua_pushinteger(L, 2);
    return 1;
  }
};
template <>
struct engine::LuaType<PushesOneSaysTwo> {
  // The opposite miscount: 1 value left, 2 claimed.
  static int Push(lua_State* L, PushesOneSaysTwo) {
    lua_pushinteger(L, 1);
    return 2;
  }
};

namespace {

enum class Mode { Once = 0, Loop = 1, PingPong = 2 };
struct Util {};  // a class table of static helpers

std::string Echo(std::string_view s) { return std::string(s); }
// The int8_t parameter limits scripts to -128..127. The tests use -128, the lowest value that
// fits, and 300, which is refused before this body runs.
int Narrow(int8_t v) { return v; }
// Nil arrives as nullopt and nullopt goes back as nil, so "no value" passes through unchanged.
std::optional<int> MaybeDouble(std::optional<int> v) {
  if (!v) return std::nullopt;
  return *v * 2;
}
// Steps to the next mode and wraps round: PingPong is 2, and (2 + 1) % 3 gives 0, which is Once.
Mode NextMode(Mode m) { return static_cast<Mode>((static_cast<int>(m) + 1) % 3); }
bool Flag(bool b) { return !b; }

// What Demo.Counter.Get() hands to scripts, read anew at each call, so a test can point it at
// another counter for a while.
Counter* g_counter = nullptr;
Counter* TheCounter() { return g_counter; }

// Widget is bound before Counter and AccountPtr before SavingsPtr, so each Base call names a class
// that is already registered.
void RegisterDemo(lua_State* L) {
  engine::LuaClass<Widget>(L, "Demo.UI.Widget")
      .Property<&Widget::size, &Widget::set_size>("size")
      .Method<&Widget::Describe>("Describe");
  // The static total is reachable in two ways: Total() calls the function, total reads and writes
  // the variable. writeOnly has no getter and sets the size in the Widget base. Leak and short
  // return the types whose Push miscounts, so calling them in a build with the stack check ends
  // the process.
  engine::LuaClass<Counter>(L, "Demo.Counter")
      .Base<Widget>()
      .Method<&Counter::Add>("Add")
      .Method<&BumpNone, &BumpInt, &BumpText, &BumpTwo>("Bump")
      .Method<&Counter::Jam>("Jam")
      .Method<&Counter::Split>("Split")
      .Method<&Counter::Same>("Same")
      .Method<&Counter::IsNull>("IsNull")
      .Method<&Counter::AsWidget>("AsWidget")
      .Method<&Shout>("Shout")
      .Static<&Counter::Total>("Total")
      .Static<&TheCounter>("Get")
      .Field<&Counter::value>("value")
      .Field<&Counter::step>("step")
      .Field<&Counter::label>("label")
      .StaticField<&Counter::total>("total")
      .StaticField<&Counter::kLimit>("limit")
      .Property<nullptr, &Widget::set_size>("writeOnly")
      .Method<&Leak>("Leak")
      .Property<&Short>("short");
  // Each LuaForm spells out a signature, which picks one overload of &Account::Deposit. Bump above
  // solves the same problem with a free function for each overload.
  engine::LuaClass<AccountPtr>(L, "Demo.Account")
      .Constructor<&OpenAccount>()
      .Method<engine::LuaForm<int(int)>(&Account::Deposit), engine::LuaForm<int(int, int)>(&Account::Deposit)>(
          "Deposit")
      .Method<&Account::Balance>("Balance")
      .Method<&Statement>("Statement")
      .Method<&IsShared>("IsShared")
      .Property<&Account::owner, &Account::set_owner>("owner")
      .Field<&Account::balance>("balance")
      .Field<&Account::number>("number")
      .Static<&Account::Rate>("Rate")
      .Static<&TheAccount>("Get")
      .Static<&NoAccount>("None");
  // Binds only what Savings adds, plus its own None; Deposit, owner, balance and the like are
  // reached through Base<AccountPtr>.
  engine::LuaClass<SavingsPtr>(L, "Demo.Savings")
      .Base<AccountPtr>()
      .Constructor<&OpenSavings>()
      .Method<&Savings::Interest>("Interest")
      .Static<&NoSavings>("None");
  engine::LuaClass<Vec2>(L, "Demo.Vec2")
      .Constructor<&engine::LuaConstruct<Vec2, double, double>>()
      .Method<&Vec2::Length>("Length")
      .Method<&Vec2::Scaled>("Scaled")
      .Static<&Vec2::Zero>("Zero")
      .Field<&Vec2::x>("x")
      .Field<&Vec2::y>("y");
  engine::LuaClass<Mode>(L, "Demo.Mode").Constant("Once", 0).Constant("Loop", 1).Constant("PingPong", 2);
  engine::LuaClass<Util>(L, "Demo.Util")
      .Static<&Echo>("Echo")
      .Static<&Narrow>("Narrow")
      .Static<&MaybeDouble>("MaybeDouble")
      .Static<&NextMode>("NextMode")
      .Static<&Flag>("Flag");
}

class ClassTest : public LuaTest {
 protected:
  // The order matters: g_counter must point at the new component, and Start must have run
  // RegisterDemo, before the last line calls Demo.Counter.Get() to fill the global c.
  ClassTest() {
    Counter::total = 0;
    counter = engine::GameObject::Create("c1")->AddComponent<Counter>();
    g_counter = counter;
    engine::LuaEnvironmentOptions options;
    options.registrars = {&RegisterDemo};
    Start(options);
    EXPECT_TRUE(Run("c = Demo.Counter.Get()"));
  }
  // Keeps the global from pointing at this test's counter after the test is over.
  ~ClassTest() override { g_counter = nullptr; }

  // Runs `code` expecting a script error; gives its text.
  std::string ErrorOf(const std::string& code) {
    // The inner pcall catches the error, so Run itself succeeds and nothing reaches the error
    // handler. A snippet that raises nothing leaves ok true and fails the next check, which prints
    // the snippet. ok and err are Lua globals, overwritten by each call.
    EXPECT_TRUE(Run("ok, err = pcall(function() " + code + " end)"));
    EXPECT_EQ(Eval("ok"), "false") << code;
    return Eval("err");
  }

  Counter* counter;
};

TEST_F(ClassTest, DottedNamesMakeNestedTables) {
  EXPECT_EQ(Eval("type(Demo)"), "table");
  EXPECT_EQ(Eval("type(Demo.UI.Widget)"), "table");
  EXPECT_EQ(Eval("Demo.Mode.PingPong"), "2");
}

TEST_F(ClassTest, StaticAndInstanceMembers) {
  // Add keeps a running sum, so these lines depend on their order: 0 + 5 = 5, then 5 + 2 = 7. The
  // static total started at 0 and follows to 7.
  EXPECT_EQ(Eval("c:Add(5)"), "5");
  EXPECT_EQ(Eval("c:Add(2)"), "7");
  EXPECT_EQ(counter->value, 7);
  EXPECT_EQ(Eval("Demo.Counter.Total()"), "7");
  EXPECT_EQ(Eval("c:Shout('hey')"), "hey!7");
  // The tuple reaches the script as two separate results, 7 and 'rest'.
  EXPECT_TRUE(Run("a, b = c:Split()"));
  EXPECT_EQ(Eval("a .. b"), "7rest");
  EXPECT_EQ(Eval("c:Same(c)"), "true");
  EXPECT_EQ(Eval("c:IsNull(nil)"), "true");
}

TEST_F(ClassTest, FieldsAndProperties) {
  EXPECT_TRUE(Run("c.value = 11; c.step = 4"));
  EXPECT_EQ(counter->value, 11);
  EXPECT_EQ(counter->step, 4);
  EXPECT_EQ(Eval("c.value + c.step"), "15");
  EXPECT_EQ(Eval("c.label"), "fixed");
  EXPECT_THAT(ErrorOf("c.label = 'x'"), HasSubstr("property 'label' of Demo.Counter is read-only"));
  // On an object, writing an unknown name is an error while reading one just gives nil.
  EXPECT_THAT(ErrorOf("c.nothing = 1"), HasSubstr("Demo.Counter has no field or property 'nothing'"));
  EXPECT_EQ(Eval("c.nothing"), "nil");
  // The write goes through Widget::set_size, so its effect is checked on the C++ object; the
  // script cannot read the property back.
  EXPECT_TRUE(Run("c.writeOnly = 8"));
  EXPECT_EQ(counter->size(), 8);
  EXPECT_THAT(ErrorOf("return c.writeOnly"), HasSubstr("property 'writeOnly' of Demo.Counter is write-only"));

  EXPECT_TRUE(Run("Demo.Counter.total = 40"));
  EXPECT_EQ(Counter::total, 40);
  EXPECT_EQ(Eval("Demo.Counter.total"), "40");
  EXPECT_EQ(Eval("Demo.Counter.limit"), "99");
  EXPECT_THAT(ErrorOf("Demo.Counter.limit = 1"), HasSubstr("read-only"));
}

TEST_F(ClassTest, DerivedClassesReachBaseMembers) {
  // 3 is the starting size_ of Widget, read through a Counter.
  EXPECT_EQ(Eval("c.size"), "3");
  EXPECT_TRUE(Run("c.size = 6"));
  EXPECT_EQ(counter->size(), 6);
  EXPECT_EQ(Eval("c:Describe()"), "widget c1");
  // Pushed by its dynamic type: a Counter returned as a Widget is still a Counter.
  EXPECT_EQ(Eval("c:AsWidget():Add(1)"), "1");
  // The same object pushed again through another C++ type still compares equal to c in the script.
  EXPECT_EQ(Eval("c:AsWidget() == c"), "true");
}

// Counts 0 and 2 have one form each; for count 1 the argument's type chooses between number and
// text. A boolean fits neither one-argument form and three arguments fit no form, so both end in
// the same error.
TEST_F(ClassTest, OverloadsByCountThenType) {
  EXPECT_EQ(Eval("c:Bump()"), "none");
  EXPECT_EQ(Eval("c:Bump(4)"), "int 4");
  EXPECT_EQ(Eval("c:Bump('x')"), "text x");
  EXPECT_EQ(Eval("c:Bump(1, 2.5)"), "two 3");
  EXPECT_THAT(ErrorOf("c:Bump(true)"), HasSubstr("No matched override function to call"));
  EXPECT_THAT(ErrorOf("c:Bump(1, 2, 3)"), HasSubstr("No matched override function to call"));
}

TEST_F(ClassTest, HostErrorsBecomeScriptErrorsWithTheirText) {
  EXPECT_THAT(ErrorOf("c:Jam('gears')"), HasSubstr("counter jammed: gears"));
  // An uncaught one goes to the error handler with a traceback.
  EXPECT_FALSE(Run("function jam() c:Jam('again') end jam()"));
  // The first Jam was caught by the pcall in ErrorOf, so only the uncaught one is counted. The
  // ASSERT stops the test before index 0 is read from an empty list.
  ASSERT_EQ(reportedErrors.size(), 1u);
  EXPECT_THAT(reportedErrors[0], HasSubstr("counter jammed: again"));
  EXPECT_THAT(reportedErrors[0], HasSubstr("in function 'jam'"));
}

TEST_F(ClassTest, ArgumentsOfTheWrongTypeAreScriptErrors) {
  struct Case {
    const char* code;
    const char* error;
  };
  // Positions depend on how the call is written. With a colon the object is not counted, so the
  // 'x' in c:Add('x') is #1; with a dot the object itself is #1, as in c.Add({}, 1).
  const Case cases[] = {
      {"c:Add('x')", "bad argument #1 to 'Add' (number expected, got string)"},
      {"c:Add(1.5)", "bad argument #1 to 'Add' (number has no integer representation)"},
      {"c:Add()", "bad argument #1 to 'Add' (number expected, got no value)"},
      {"Demo.Util.Narrow(300)", "(integer out of range)"},
      {"Demo.Util.Flag(nil)", "(boolean expected, got nil)"},
      {"c:Same(Demo.Vec2(1, 2))", "(Demo.Counter expected, got Demo.Vec2)"},
      {"c.Add({}, 1)", "bad argument #1 to 'Add' (Demo.Counter expected, got table)"},
      {"c.Add(nil, 1)", "(Demo.Counter expected, got nil)"},
      {"Demo.Vec2.Zero().Length(c)", "(Demo.Vec2 expected, got Demo.Counter)"},
      {"Demo.Mode()", "Demo.Mode has no constructor"},
  };
  // Looks for a part of the text only, so a row may leave out the argument position.
  for (const Case& c : cases) EXPECT_THAT(ErrorOf(c.code), HasSubstr(c.error)) << c.code;
}

TEST_F(ClassTest, PlainValuesRoundTrip) {
  // The doubled backslash leaves \0 for Lua to read, so s is three bytes with a zero in the
  // middle. The length is taken from lua_tolstring, and the expected text is built with an
  // explicit 3, because reading either as a C string would stop after 'a'.
  EXPECT_TRUE(Run("s = Demo.Util.Echo('a\\0b')"));
  lua_getglobal(L(), "s");
  size_t n = 0;
  const char* s = lua_tolstring(L(), -1, &n);
  EXPECT_EQ(std::string(s, n), std::string("a\0b", 3));
  lua_pop(L(), 1);
  // A number is accepted where text is taken, and arrives as its digits.
  EXPECT_EQ(Eval("Demo.Util.Echo(12)"), "12");
  EXPECT_EQ(Eval("Demo.Util.Narrow(-128)"), "-128");
  EXPECT_EQ(Eval("Demo.Util.MaybeDouble(nil)"), "nil");
  EXPECT_EQ(Eval("Demo.Util.MaybeDouble(21)"), "42");
  EXPECT_EQ(Eval("Demo.Util.NextMode(Demo.Mode.PingPong)"), "0");
  EXPECT_EQ(Eval("Demo.Util.Flag(false)"), "true");
}

TEST_F(ClassTest, NilReadsAsTheEmptyTextWhereATextIsTaken) {
  EXPECT_EQ(Eval("'[' .. Demo.Util.Echo(nil) .. ']'"), "[]");
  // A missing text argument also reads as empty, whereas a missing number is an error, as c:Add()
  // shows.
  EXPECT_EQ(Eval("'[' .. Demo.Util.Echo() .. ']'"), "[]");
  // The nil becomes the empty text, then come "!" and the counter's value, still 0.
  EXPECT_EQ(Eval("c:Shout(nil)"), "!0");
  // Among overloads of one count, nil chooses the text form.
  EXPECT_EQ(Eval("c:Bump(nil)"), "text ");
  EXPECT_THAT(ErrorOf("Demo.Util.Echo({})"), HasSubstr("(string expected, got table)"));
  EXPECT_THAT(ErrorOf("Demo.Util.Echo(false)"), HasSubstr("(string expected, got boolean)"));
}

TEST_F(ClassTest, DestroyedObjectsAreCleanScriptErrors) {
  // The script's c outlives the component. Using it as the object of a method call or a field read
  // must raise an error instead of touching the dead object.
  engine::DestroyImmediate(counter->gameObject());
  EXPECT_THAT(ErrorOf("c:Add(1)"), HasSubstr("attempt to use a destroyed Demo.Counter"));
  EXPECT_THAT(ErrorOf("return c.value"), HasSubstr("attempt to use a destroyed Demo.Counter"));
  // Describe is bound on Widget, yet the message names Demo.Counter, the class c was pushed as.
  EXPECT_THAT(ErrorOf("c:Describe()"), HasSubstr("attempt to use a destroyed Demo.Counter"));
  EXPECT_EQ(Eval("Demo.Counter.Get()"), "nil");  // g_counter now dangles; pushes read it through a Ref
}

TEST_F(ClassTest, DestroyedObjectsReadAsNullArguments) {
  auto* other = engine::GameObject::Create("c2")->AddComponent<Counter>();
  g_counter = other;
  EXPECT_TRUE(Run("d = Demo.Counter.Get()"));
  // Put back before `other` is destroyed, so that g_counter does not end up pointing at a dead
  // object; the script keeps its own d.
  g_counter = counter;
  engine::DestroyImmediate(other->gameObject());
  // Passed as an argument, a destroyed object becomes a null pointer and the call goes ahead; only
  // as the object of the call is it an error.
  EXPECT_EQ(Eval("c:IsNull(d)"), "true");
  EXPECT_EQ(Eval("c:Same(d)"), "false");
  EXPECT_EQ(Eval("d == c"), "false");
}

TEST_F(ClassTest, ValuesAreOwnedByTheirUserdata) {
  // Later counts are compared with this one, so instances that already exist do not matter.
  const int before = Vec2::alive;
  EXPECT_EQ(Eval("Demo.Vec2(3, 4):Length()"), "5.0");
  EXPECT_EQ(Eval("Demo.Vec2(1, 2):Scaled(3).y"), "6.0");
  EXPECT_TRUE(Run("v = Demo.Vec2.Zero(); v.x = 2"));
  EXPECT_EQ(Eval("v.x"), "2.0");
  // Three Vec2 userdata are garbage by now: Vec2(3, 4), Vec2(1, 2) and the result of Scaled.
  // Collecting them runs their destructors.
  EXPECT_TRUE(Run("collectgarbage(); collectgarbage()"));
  EXPECT_EQ(Vec2::alive, before + 1);  // only v
  // Closing the state destroys the value that the global v still held.
  env.reset();
  EXPECT_EQ(Vec2::alive, before);
}

TEST_F(ClassTest, SharedHandlesCallTheMembersOfTheirObject) {
  g_account = std::make_shared<Account>();
  // a and b are two handles to one Account, so a change through one shows in the other: 5, then 5
  // + 2 * 3 = 11.
  ASSERT_TRUE(Run("a = Demo.Account.Get(); b = Demo.Account.Get()"));
  EXPECT_EQ(Eval("a:Deposit(5)"), "5");
  EXPECT_EQ(Eval("b:Deposit(2, 3)"), "11");
  EXPECT_EQ(g_account->balance, 11);
  EXPECT_EQ(Eval("a:Balance()"), "11");
  EXPECT_TRUE(Run("a.owner = 'ann'"));
  EXPECT_EQ(g_account->owner(), "ann");
  EXPECT_EQ(Eval("b.owner"), "ann");
  EXPECT_TRUE(Run("b.balance = 1"));
  EXPECT_EQ(Eval("a.balance"), "1");
  EXPECT_EQ(Eval("a.number"), "7");
  EXPECT_THAT(ErrorOf("a.number = 1"), HasSubstr("property 'number' of Demo.Account is read-only"));
  EXPECT_EQ(Eval("a:Statement('has ')"), "has 1");
  // g_account and the script's handles own the object together, so its use count is above 1.
  EXPECT_EQ(Eval("a:IsShared()"), "true");
  EXPECT_EQ(Eval("Demo.Account.Rate()"), "3");
  // The constructor opens a fresh account, so the sum starts from 0: 4 * 2 = 8, and g_account is
  // untouched.
  EXPECT_EQ(Eval("Demo.Account():Deposit(4, 2)"), "8");
  EXPECT_THAT(ErrorOf("a:Deposit('x')"), HasSubstr("No matched override function to call"));
  EXPECT_THAT(ErrorOf("a.Balance(c)"),
              HasSubstr("bad argument #1 to 'Balance' (Demo.Account expected, got Demo.Counter)"));
  // g_account outlives the test, so its share of the object is dropped by hand.
  g_account.reset();
}

TEST_F(ClassTest, EmptySharedHandlesAreScriptErrors) {
  ASSERT_TRUE(Run("none = Demo.Account.None()"));
  EXPECT_THAT(ErrorOf("none:Deposit(1)"), HasSubstr("attempt to use an empty Demo.Account"));
  EXPECT_THAT(ErrorOf("return none.balance"), HasSubstr("attempt to use an empty Demo.Account"));
  EXPECT_THAT(ErrorOf("none.owner = 'x'"), HasSubstr("attempt to use an empty Demo.Account"));
  // A member written over the handle itself still gets it, empty or not.
  EXPECT_EQ(Eval("none:IsShared()"), "false");
}

TEST_F(ClassTest, SharedHandlesOfDerivedClassesReachTheBaseMembers) {
  // Deposit brings 50, the field write makes it 100, and Interest adds 100 / 10 = 10, which gives
  // the 110 below.
  ASSERT_TRUE(Run("s = Demo.Savings() s:Deposit(50) s.owner = 'ann' s.balance = s.balance + 50 s:Interest()"));
  EXPECT_EQ(Eval("s:Balance()"), "110");
  EXPECT_EQ(Eval("s.owner .. ' ' .. s:Statement('=')"), "ann =110");
  // Members written over the base handle get one that shares the derived handle's object.
  EXPECT_EQ(Eval("s:IsShared()"), "true");
  // Conversion goes one way only: a derived handle serves base members, but a base handle is
  // refused by a member of the derived class.
  EXPECT_THAT(ErrorOf("local interest = s.Interest interest(Demo.Account())"), HasSubstr("Demo.Savings expected"));
  ASSERT_TRUE(Run("none = Demo.Savings.None()"));
  // The message names Demo.Account, where Deposit is bound, not Demo.Savings.
  EXPECT_THAT(ErrorOf("none:Deposit(1)"), HasSubstr("attempt to use an empty Demo.Account"));
  EXPECT_EQ(Eval("none:IsShared()"), "false");
}

// In test builds every bound call runs under the stack check, so each form here would stop the
// test if its wrapper left the stack other than as it found it plus its results.
TEST_F(ClassTest, EveryFormOfMemberPassesTheStackCheck) {
  // Assigning the new name helper on the class table passes, unlike assigning an unknown name on
  // an object.
  for (const char* code :
       {"c:Add(1)", "c:Bump(2)", "c:Bump(1, 2.5)", "c.value = c.value + 1", "c.size = c.size", "c:Split()",
        "Demo.Counter.Total()", "Demo.Counter.total = Demo.Counter.total", "Demo.Vec2(1, 2):Scaled(2)",
        "Demo.Counter.helper = 1", "return c == c", "return c.nothing", "collectgarbage()"}) {
    EXPECT_TRUE(Run(code)) << code;
  }
  // These leave their wrapper through an error, not a normal return, and the process must survive
  // that under the check too.
  for (const char* code : {"c:Jam('x')", "c:Add('x')", "c.label = 'x'", "return c.writeOnly", "Demo.Mode()"}) {
    EXPECT_NE(ErrorOf(code), "") << code;
  }
}

TEST_F(ClassTest, AWrapperThatMiscountsItsResultsFailsTheStackCheck) {
  // Without the check a miscount does not end the process, so the expected deaths would not come;
  // the test is skipped in such builds.
  if (!engine::lua_detail::kStackCheck) GTEST_SKIP() << "the stack check is off in optimised builds";
  // The threadsafe style starts the test program anew for the dying child, so the result does not
  // rest on forking a process that may already have other threads.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The call finds 1 value, the object c. With 1 claimed result 2 are due, but the two pushes make
  // it 3.
  EXPECT_DEATH(Run("c:Leak()"),
               "Lua stack check failed: Demo.Counter:Leak left 3 values on the stack; it found 1 and answers 1 "
               "result, so 2 were due");
  // A property read finds 2 values, the object and the key. With 2 claimed results 4 are due, but
  // a single push makes it 3. The message is matched as a regular expression, so the parentheses
  // stand in brackets to be taken literally.
  EXPECT_DEATH(Run("return c.short"),
               "Lua stack check failed: Demo.Counter.short [(]read[)] left 3 values on the stack; it found 2 and "
               "answers 2 results, so 4 were due");
}

}  // namespace
