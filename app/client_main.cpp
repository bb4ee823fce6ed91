// The client program: boots the packaged content.
//
//   qvclient --content CONTENT --data DATA [--frames N] [--perf-log]
//
// CONTENT is the packaged content folder (the streaming-assets folder), DATA the persistent-data
// folder. The program loads scene 0 and runs frames on the real clock, 60 a second, until the
// application quits; with --frames N it runs N frames as fast as it can and exits with status 0
// when the boot plugin launched, 1 when it did not (2 for a bad command line; --help and
// --version exit with 0). --perf-log writes
// a "PERF" line for every timing probe that closes (the boot stages among them).
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "boot/startup/game_boot.h"
#include "boot/startup/register_types.h"
#include "engine/core/build_scene_list.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "lua/bindings/bind_lists.h"
#include "services/perf/game_perf.h"
#include "tools/cli/command_line.h"

namespace fs = std::filesystem;

namespace {

struct Arguments {
  std::string content;
  std::string data;
  int frames = 0;  // 0: run until the application quits
  bool perfLog = false;
};

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  CLI::App app("Boots the client on a packaged content folder.", "qvclient");
  qvcli::Describe(app);
  app.add_option("--content", args.content, "packaged content folder (the streaming assets)")
      ->required()
      ->check(CLI::ExistingDirectory);
  app.add_option("--data", args.data, "persistent-data folder, made when missing")->required();
  app.add_option("--frames", args.frames, "run N frames as fast as possible, then exit")
      ->check(qvcli::kPositiveWholeNumber);
  app.add_flag("--perf-log", args.perfLog, "log a PERF line for every timing probe that closes");
  if (const std::optional<int> status = qvcli::Parse(app, argc, argv)) return *status;

  const fs::path content = fs::absolute(args.content);
  const fs::path data = fs::absolute(args.data);
  std::error_code ec;
  fs::create_directories(data / "cache", ec);

  engine::LogStream::SetConsoleEcho(true);
  qv::GamePerf::SHOW_LOG = args.perfLog;
  qv::RegisterAllTypes();

  engine::EngineOptions options;
  options.app.streamingAssetsPath = content.string();
  options.app.dataPath = content.string();
  options.app.persistentDataPath = data.string();
  options.app.temporaryCachePath = (data / "cache").string();
  options.scenes = engine::ReadBuildSceneList(content);
  options.clock = std::make_unique<engine::RealClock>();
  if (options.scenes.empty()) {
    std::fprintf(stderr, "qvclient: %s holds no scene list (scenes.json)\n", content.c_str());
    return 1;
  }
  engine::Engine engine(std::move(options));
  qv::InstallBindLists();
  engine.LoadScene(0);

  if (args.frames > 0) {
    for (int frame = 0; frame < args.frames && engine.isPlaying(); ++frame) engine.Tick();
    return qv::GameBoot::bootPluginLaunched() ? 0 : 1;
  }
  const auto frameTime = std::chrono::microseconds(16'667);
  auto next = std::chrono::steady_clock::now();
  while (engine.isPlaying()) {
    engine.Tick();
    next += frameTime;
    std::this_thread::sleep_until(next);
  }
  return 0;
}
