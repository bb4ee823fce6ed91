// Out-of-memory paths of the binding runtime, driven by the stress build's failing allocator: the
// N-th Lua allocation of a run fails, for every N of the run (an environment's set-up and
// registrations, a script's bound calls with texts, values, shared handles, byte arrays, tables,
// callbacks and callback assignments, and the host's own calls into the state). Whatever N is,
// nothing crashes and nothing leaks (the sanitizers watch every run), the failure is reported
// (the script sees a script error, or an error line is logged), and a run without a failure
// works again afterwards.
#include <gmock/gmock.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/luart/lua_allocation_faults.h"
#include "engine/luart/lua_callback_value.h"
#include "engine/luart/lua_class.h"
#include "engine/luart/lua_environment.h"
#include "engine/luart/lua_ref.h"
#include "support/engine_test.h"
#include "support/lua_allocation_sweep.h"

namespace {

struct Note {
  explicit Note(std::string t) : text(std::move(t)) {}
  void Append(std::string_view more) { text += more; }
  std::string Upper() const {
    std::string out = text;
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(c - 32); });
    return out;
  }
  std::string text;
};
Note MakeNote(std::string text) { return Note(std::move(text)); }

class Ledger {
 public:
  void Add(std::string entry) { entries_.push_back(std::move(entry)); }
  const std::string& Last() const { return entries_.back(); }
  int count() const { return static_cast<int>(entries_.size()); }

 private:
  std::vector<std::string> entries_;
};
std::shared_ptr<Ledger> OpenLedger() { return std::make_shared<Ledger>(); }

struct Helpers {
  static inline engine::LuaFunction kept;
  static std::string Echo(std::string text) { return text; }
  static std::vector<uint8_t> Bytes(std::string_view text) { return {text.begin(), text.end()}; }
  static void Keep(engine::LuaFunction f) { kept = std::move(f); }
  static std::string CallKept(const std::string& text) { return kept.Call<std::string>(text).value_or("<none>"); }
  static int Count(const engine::LuaTable& table) { return static_cast<int>(table.Pairs<std::string, int>().size()); }
  static int Assign(const engine::LuaCallbackValue& value) { return static_cast<int>(value.op); }
};

void Register(lua_State* L) {
  engine::LuaClass<Note>(L, "Stress.Note")
      .Constructor<&MakeNote>()
      .Method<&Note::Append>("Append")
      .Method<&Note::Upper>("Upper")
      .Field<&Note::text>("text");
  engine::LuaClass<std::shared_ptr<Ledger>>(L, "Stress.Ledger")
      .Constructor<&OpenLedger>()
      .Method<&Ledger::Add>("Add")
      .Method<&Ledger::Last>("Last")
      .Property<&Ledger::count>("count");
  engine::LuaClass<Helpers>(L, "Stress")
      .Static<&Helpers::Echo>("Echo")
      .Static<&Helpers::Bytes>("Bytes")
      .Static<&Helpers::Keep>("Keep")
      .Static<&Helpers::CallKept>("CallKept")
      .Static<&Helpers::Count>("Count")
      .Static<&Helpers::Assign>("Assign");
}

// Every failure inside is caught and kept in `failure`; `result` sums up what the calls gave.
constexpr const char* kScenario = R"lua(
  local ok, err = pcall(function()
    local note = Stress.Note("abc")
    note:Append("def")
    note.text = note.text .. "g"
    local ledger = Stress.Ledger()
    ledger:Add(note:Upper())
    ledger:Add(Stress.Echo(12))
    Stress.Keep(function(s) return s .. "!" end)
    local back = Stress.CallKept("hey")
    local bytes = Stress.Bytes("xyz")
    local n = Stress.Count({ a = 1, b = 2, c = "x" })
    local op = Stress.Assign({ "+=", function() end })
    result = ledger:Last() .. " " .. ledger.count .. " " .. back .. " " .. #bytes .. " " .. n .. " " .. op .. " " ..
             note.text
  end)
  if not ok then failure = tostring(err) end
)lua";

struct Outcome {
  bool inited = false;
  std::string result;    // the script's summary
  std::string failure;   // the script error the script caught
  std::string fromHost;  // what a host call of the kept function gave
  bool operator==(const Outcome&) const = default;
};

class OutOfMemoryTest : public qvtest::EngineTest {
 protected:
  OutOfMemoryTest() {
    engine::LuaEnvironment::SetLoader([](std::string& name) -> std::optional<std::string> {
      if (name != "scenario") return std::nullopt;
      return std::string(kScenario);
    });
    engine::LuaEnvironment::SetErrorHandler([](const std::string&) {});
  }
  ~OutOfMemoryTest() override { Helpers::kept = {}; }

  // One environment from creation to destruction.
  Outcome RunOnce() {
    Outcome out;
    {
      engine::LuaEnvironment env;
      engine::LuaEnvironmentOptions options;
      options.registrars = {&Register};
      env.Init(nullptr, nullptr, options);
      for (int i = 0; i < 5 && !env.inited(); ++i) Frames(1);
      out.inited = env.inited();
      if (out.inited) {
        env.DoFile("scenario");
        const engine::LuaTable globals = env.Globals();
        out.result = globals.Get<std::string>("result").value_or("");
        out.failure = globals.Get<std::string>("failure").value_or("");
        out.fromHost = Helpers::kept.Call<std::string>(std::string("host")).value_or("");
        globals.Set("fromHost", out.fromHost);
      }
      Helpers::kept = {};
    }
    Frames(1);
    return out;
  }
};

TEST_F(OutOfMemoryTest, EveryAllocationOfARunMayFail) {
  if (!engine::LuaAllocationFaults::kAvailable) GTEST_SKIP() << "needs the stress build's failing Lua allocator";
  Outcome expected;
  const uint64_t total = qvtest::LuaAllocationsOf([&] { expected = RunOnce(); });
  ASSERT_TRUE(expected.inited);
  ASSERT_EQ(expected.failure, "");
  ASSERT_EQ(expected.result, "12 2 hey! 3 2 1 abcdefg");
  ASSERT_EQ(expected.fromHost, "host!");

  Outcome outcome;
  qvtest::SweepLuaAllocationFailures(
      1, total, log_, [] {}, [&] { outcome = RunOnce(); },
      [&](uint64_t) { return outcome == expected || !outcome.failure.empty() || qvtest::AnErrorWasLogged(log_); });
  EXPECT_EQ(RunOnce(), expected) << "a run after the failures";
}

}  // namespace
