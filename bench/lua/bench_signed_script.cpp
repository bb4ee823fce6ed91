// Cost of opening a signed script against compiling its clear text: one signed 20 KB script
// verified, decrypted, inflated and compiled, against compiling the same text (target: under
// 1.5x). Stage timings show where the difference goes.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <iterator>
#include <lua.hpp>
#include <string>
#include <vector>

#include "lua/signed_script.h"
#include "services/crypto/game_security.h"
#include "support/alternating.h"
#include "tools/scriptsign/script_keys.h"

namespace {

constexpr size_t kScriptSize = 20 * 1024;

// Plausible game code: a few shapes of function over names drawn from a word list by a fixed
// generator, so that it packs about as well as real scripts do (roughly 4:1), not as a
// repeated line would.
std::string MakeScript() {
  // These words become Lua identifiers and field names as they stand, so none may be a Lua
  // reserved word, or the generated text would no longer compile.
  static const char* const kWords[] = {"hero",  "item",   "level", "reward", "quest", "shop", "price", "count",
                                       "slot",  "bag",    "skill", "buff",   "enemy", "wave", "stage", "gold",
                                       "gem",   "energy", "mail",  "friend", "guild", "rank", "score", "timer",
                                       "panel", "button", "label", "icon",   "list",  "cell", "page",  "tab"};
  uint32_t seed = 12345;
  // Unsigned arithmetic wraps at 32 bits, which is the generator's modulus. Bits from 16 up are
  // used because the lowest bits of such a generator repeat after short cycles. The first call
  // turns 12345 into 87628868; shifted that is 1337, and 1337 % 32 picks entry 25, "button".
  auto word = [&] {
    seed = seed * 1664525u + 1013904223u;
    return std::string(kWords[(seed >> 16) % std::size(kWords)]);
  };
  // Gives 0 to 4999 and advances the same seed as word, so adding or moving a call to either
  // changes all the text after it.
  auto number = [&] {
    seed = seed * 1664525u + 1013904223u;
    return std::to_string((seed >> 12) % 5000);
  };
  std::string script = "local M = {}\nlocal cache = {}\n";
  // The size is tested before a function is appended, so the script ends on a complete function
  // and runs somewhat past kScriptSize.
  for (int i = 0; script.size() < kScriptSize; ++i) {
    // The trailing i keeps names distinct when the same two words are drawn again, so no function
    // replaces an earlier one in M.
    const std::string name = word() + "_" + word() + std::to_string(i);
    // The three may coincide; the result still compiles, as a later Lua local merely shadows an
    // earlier one, and the script is never run.
    const std::string a = word(), b = word(), c = word();
    switch (i % 3) {
      case 0:
        script += "function M." + name + "(" + a + "s, " + b + ")\n  local total = " + number() + "\n  for i, " + a +
                  " in ipairs(" + a + "s) do\n    if " + a + "." + c + " > " + number() +
                  " then\n      total = total + " + a + "." + word() + " * " + b + "\n    end\n  end\n" +
                  "  return total\nend\n";
        break;
      case 1:
        script += "function M." + name + "(self, " + a + ")\n  local " + b + " = self." + c + "[" + a + "]\n  if not " +
                  b + " then\n    " + b + " = { id = " + a + ", " + word() + " = " + number() + ", name = \"" + word() +
                  "\" }\n    self." + c + "[" + a + "] = " + b + "\n  end\n  return " + b + "\nend\n";
        break;
      default:
        script += "function M." + name + "(" + a + ")\n  cache[\"" + b + "_\" .. " + a +
                  "] = string.format(\"%s:%d\", \"" + c + "\", " + number() + ")\n  return cache[\"" + b + "_\" .. " +
                  a + "]\nend\n";
        break;
    }
  }
  return script + "return M\n";
}

// Owns the Lua state and closes it in the destructor, so it must not be copied; the benchmarks
// share one instance by reference.
struct Fixture {
  Fixture() : script(MakeScript()) {
    keys = qvsign::GenerateScriptKeys();
    const qv::RsaKey signingKey = *qv::GameSecurity::LoadRSAFromPrivateKey(keys.privateKey);
    file = qv::WriteSignedScript({reinterpret_cast<const uint8_t*>(script.data()), script.size()}, signingKey,
                                 keys.scriptKey);
    // No standard libraries are opened: chunks are only compiled and dropped, so names such as
    // ipairs are never looked up.
    L = luaL_newstate();
  }
  ~Fixture() { lua_close(L); }

  qv::SignedScriptKeys readerKeys() const { return {keys.publicKey, keys.scriptKey}; }

  std::string script;
  qvsign::ScriptKeys keys;
  std::vector<uint8_t> file;
  lua_State* L;
};

// Built on the first call, which main makes before running the benchmarks, so key generation and
// signing stay out of the timings.
Fixture& Shared() {
  static Fixture fixture;
  return fixture;
}

// luaL_loadbuffer leaves one value either way, the compiled function or an error message, so a
// single pop keeps the stack level over any number of calls. A failure is printed and the run goes
// on.
void Compile(lua_State* L, const char* bytes, size_t size) {
  if (luaL_loadbuffer(L, bytes, size, "=main") != LUA_OK) std::fprintf(stderr, "compile failed\n");
  lua_pop(L, 1);
}

// The signed script opened and compiled, against its clear text compiled, in turns.
void BM_SignedAgainstClearText(benchmark::State& state) {
  Fixture& f = Shared();
  const qv::SignedScriptKeys keys = f.readerKeys();
  qvbench::Alternate(state,
                     {{"signed",
                       [&](int64_t n) {
                         for (int64_t i = 0; i < n; ++i) {
                           // The opened script must outlive the Compile call that reads its bytes;
                           // freeing it at the end of each pass is part of the timed cost.
                           const auto script = qv::OpenSignedScript("main.lua.bytes", f.file, keys);
                           Compile(f.L, reinterpret_cast<const char*>(script->data()), script->size());
                         }
                       }},
                      {"clear",
                       [&](int64_t n) {
                         for (int64_t i = 0; i < n; ++i) Compile(f.L, f.script.data(), f.script.size());
                       }}},
                     10);
  // An iteration compiles the script 10 times on each of 2 sides. Both count clear-text bytes, not
  // the size of the signed file.
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * 2 * 10 * f.script.size()));
}
BENCHMARK(BM_SignedAgainstClearText);

// The opening alone, and its signature check alone.
void BM_OpenSignedScript(benchmark::State& state) {
  Fixture& f = Shared();
  const qv::SignedScriptKeys keys = f.readerKeys();
  for (auto _ : state) benchmark::DoNotOptimize(qv::OpenSignedScript("main.lua.bytes", f.file, keys));
}
BENCHMARK(BM_OpenSignedScript);

void BM_VerifySignature(benchmark::State& state) {
  Fixture& f = Shared();
  const std::span<const uint8_t> file(f.file);
  for (auto _ : state) {
    // Bytes 4 to 131 are passed as the signature and everything from 132 on as the signed data, so
    // these offsets must follow the layout WriteSignedScript produces.
    benchmark::DoNotOptimize(
        qv::GameSecurity::RSACheckSign(file.subspan(4 + 128), file.subspan(4, 128), f.keys.publicKey));
  }
}
BENCHMARK(BM_VerifySignature);

}  // namespace

int main(int argc, char** argv) {
  // The sizes are filled in here, while %.2f is left for Summarise to replace with the measured
  // ratio.
  const std::string line = "signed " + std::to_string(Shared().script.size()) + "-byte script (" +
                           std::to_string(Shared().file.size()) +
                           " bytes on disk): %.2fx the clear-text compile (target < 1.5x)";
  return qvbench::RunWithSummary(argc, argv,
                                 [&](qvbench::RatioReporter& r) { r.Summarise("BM_SignedAgainstClearText", line); });
}
