// The client's boot as a player meets it: from process start to the demo's "start-up ended"
// line (qvclient on the demo content, packaged afresh), against the plain C floor of
// boot_baseline.c (Lua started, the same scripts compiled, the same SQLite work, then exit;
// linked against the shared Lua and SQLite), in turns (target: within 1.5x). "floor_static" is
// that floor with Lua and SQLite linked in, as the client links its libraries; "process" is the
// start and exit of /bin/true, the floor of any program on this machine.
//
// Data folders live on /dev/shm when it exists: both sides make the same database writes, but a
// disk's syncs at close would time the disk (the client closes its database after the line).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "support/alternating.h"
#include "tools/package/content_package.h"

extern char** environ;

namespace {

namespace fs = std::filesystem;

constexpr std::string_view kStartupEnded = "start-up ended\n";

// A started program; its standard output is read through `output` when asked for.
struct Child {
  pid_t pid = -1;
  int output = -1;
};

Child Spawn(const std::vector<std::string>& command, bool readOutput) {
  std::vector<char*> argv;
  for (const std::string& word : command) argv.push_back(const_cast<char*>(word.c_str()));
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  int pipeEnds[2] = {-1, -1};
  if (readOutput && pipe2(pipeEnds, O_CLOEXEC) == 0) {
    posix_spawn_file_actions_adddup2(&actions, pipeEnds[1], STDOUT_FILENO);
  } else {
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  }
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  Child child;
  if (posix_spawn(&child.pid, argv[0], &actions, nullptr, argv.data(), environ) != 0) child.pid = -1;
  posix_spawn_file_actions_destroy(&actions);
  if (pipeEnds[1] >= 0) close(pipeEnds[1]);
  child.output = pipeEnds[0];
  return child;
}

// Reads the child's output until `line` has been seen (true) or the output ends (false).
bool AwaitLine(const Child& child, std::string_view line) {
  std::string seen;
  char buffer[4096];
  for (;;) {
    const ssize_t n = read(child.output, buffer, sizeof buffer);
    if (n <= 0) return false;
    seen.append(buffer, static_cast<size_t>(n));
    if (seen.find(line) != std::string::npos) return true;
  }
}

// Reads what is left of the output and waits for the exit; true when the program exited with 0.
bool Finish(Child& child) {
  if (child.output >= 0) {
    char buffer[4096];
    while (read(child.output, buffer, sizeof buffer) > 0) {
    }
    close(child.output);
    child.output = -1;
  }
  int status = 0;
  if (child.pid < 0 || waitpid(child.pid, &status, 0) != child.pid) return false;
  child.pid = -1;
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

fs::path ScratchRoot() {
  const fs::path shm = "/dev/shm";
  std::error_code ec;
  const fs::path base = fs::is_directory(shm, ec) ? shm : fs::temp_directory_path();
  return base / ("qvbench-boot-" + std::to_string(::getpid()));
}

void BM_Boot(benchmark::State& state) {
  const fs::path root = ScratchRoot();
  fs::remove_all(root);
  const qvpackage::PackageResult packaged = qvpackage::PackageContent(QV_DEMO_SOURCE, root / "content", root / "keys");
  if (!packaged.ok) return state.SkipWithError(("the demo content did not build: " + packaged.error).c_str());
  fs::create_directories(root / "floor-data");
  const std::vector<std::string> client = {
      QV_CLIENT, "--content", (root / "content").string(), "--data", (root / "client-data").string(), "--frames", "30"};
  std::vector<std::string> floor = {QV_BOOT_BASELINE, (root / "floor-data").string()};
  for (const char* script :
       {"LuaPlugins/gamemain/main.lua", "LuaPlugins/gamemain/greeting.lua", "Resources/LuaEnv/plugin.txt"})
    floor.push_back((fs::path(QV_DEMO_SOURCE) / script).string());
  std::vector<std::string> floorStatic = floor;
  floorStatic[0] = QV_BOOT_BASELINE_STATIC;
  const std::vector<std::string> process = {"/bin/true"};

  // The first runs make the databases, which later boots only open.
  Child first = Spawn(client, true);
  const bool clientBoots = AwaitLine(first, kStartupEnded);
  const bool clientExits = Finish(first);
  Child firstFloor = Spawn(floor, false);
  if (!clientBoots || !clientExits || !Finish(firstFloor)) {
    fs::remove_all(root);
    return state.SkipWithError("the client or the floor did not run to its end");
  }

  bool failed = false;
  Child running;
  qvbench::Alternate(
      state,
      {{"boot",
        [&](int64_t) {
          running = Spawn(client, true);
          failed |= !AwaitLine(running, kStartupEnded);
        },
        [&] { failed |= !Finish(running); }},
       {"floor", [&](int64_t) { running = Spawn(floor, false), failed |= !Finish(running); }},
       {"floor_static", [&](int64_t) { running = Spawn(floorStatic, false), failed |= !Finish(running); }},
       {"process", [&](int64_t) { running = Spawn(process, false), failed |= !Finish(running); }}},
      1);
  fs::remove_all(root);
  if (failed) state.SkipWithError("a run failed");
}
BENCHMARK(BM_Boot)->Iterations(200)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return qvbench::RunWithSummary(argc, argv, [](qvbench::RatioReporter& r) {
    r.Summarise("BM_Boot", "boot to \"start-up ended\": %.2fx the plain C floor (target < 1.5x)");
  });
}
