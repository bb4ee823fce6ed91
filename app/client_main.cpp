// The client program: boots the packaged content.
//
//   qvclient --content CONTENT --data DATA [--frames N] [--perf-log]
//            [--screenshot FILE [--screenshot-frame N]] [--android-sdk FILE] [--input FILE]
//
// CONTENT is the packaged content folder (the streaming-assets folder), DATA the persistent-data
// folder. The program loads scene 0 and runs frames on the real clock, 60 a second, until the
// application quits; with --frames N it runs N frames as fast as it can and exits with status 0
// when the boot plugin launched, 1 when it did not (2 for a bad command line). --perf-log writes
// a "PERF" line for every timing probe that closes (the boot stages among them). --screenshot
// writes the frame as a PNG after frame N (by default the last of --frames, else frame 60).
// --android-sdk scripts the simulated Android SDK that the platform bridge calls (see
// engine/android/simulated_sdk_script.h); without it the device has none. --input replays an
// input script (engine/ui/input/input_script.h): its events take effect in the frames it names;
// malformed lines are reported with their line numbers and left out.
#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <thread>

#include "boot/startup/game_boot.h"
#include "boot/startup/register_types.h"
#include "engine/android/simulated_sdk_script.h"
#include "engine/ui/input/input.h"
#include "engine/ui/input/input_script.h"
#include "engine/core/build_scene_list.h"
#include "engine/assets/file_io.h"
#include "engine/assets/screen_capture.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "lua/bindings/bind_lists.h"
#include "services/perf/game_perf.h"

namespace fs = std::filesystem;

namespace {

struct Arguments {
  std::string content;
  std::string data;
  int frames = -1;  // -1: run until the application quits
  bool perfLog = false;
  std::string screenshot;    // PNG written after screenshotFrame; empty: none
  int screenshotFrame = -1;  // -1: the last of --frames, else 60
  std::string androidSdk;
  std::string input;
};

bool Parse(int argc, char** argv, Arguments& out) {
  for (int i = 1; i < argc; ++i) {
    auto next = [&]() -> const char* { return i + 1 < argc ? argv[++i] : nullptr; };
    const char* value = nullptr;
    if (std::strcmp(argv[i], "--content") == 0 && (value = next())) {
      out.content = value;
    } else if (std::strcmp(argv[i], "--data") == 0 && (value = next())) {
      out.data = value;
    } else if (std::strcmp(argv[i], "--android-sdk") == 0 && (value = next())) {
      out.androidSdk = value;
    } else if (std::strcmp(argv[i], "--input") == 0 && (value = next())) {
      out.input = value;
    } else if (std::strcmp(argv[i], "--perf-log") == 0) {
      out.perfLog = true;
    } else if (std::strcmp(argv[i], "--frames") == 0 && (value = next())) {
      out.frames = std::atoi(value);
      if (out.frames <= 0) return false;
    } else if (std::strcmp(argv[i], "--screenshot") == 0 && (value = next())) {
      out.screenshot = value;
    } else if (std::strcmp(argv[i], "--screenshot-frame") == 0 && (value = next())) {
      out.screenshotFrame = std::atoi(value);
      if (out.screenshotFrame <= 0) return false;
    } else {
      return false;
    }
  }
  if (out.screenshotFrame > 0 && out.screenshot.empty()) return false;
  if (out.screenshotFrame < 0) out.screenshotFrame = out.frames > 0 ? out.frames : 60;
  return !out.content.empty() && !out.data.empty();
}

// Scripts the simulated Android SDK from a JSON file; false (with a message) when it cannot.
bool LoadAndroidSdk(const std::string& path) {
  std::ifstream in(path);
  const nlohmann::json script = nlohmann::json::parse(in, nullptr, false);
  if (!in || script.is_discarded()) {
    std::fprintf(stderr, "qvclient: %s is no readable JSON file\n", path.c_str());
    return false;
  }
  try {
    engine::LoadSimulatedSdk(engine::AndroidSimulator::Current(), script);
  } catch (const std::invalid_argument& e) {
    std::fprintf(stderr, "qvclient: %s\n", e.what());
    return false;
  }
  return true;
}

// Writes the frame the screen shows now as a PNG; false (logged) when it cannot be written.
bool WriteScreenshot(const std::string& path) {
  std::unique_ptr<engine::Texture2D> screen = engine::ReadScreenPixels();
  std::string error;
  if (!engine::detail::WriteFileAtomically(path, screen->EncodeToPNG(), error)) {
    engine::Debug::LogError("Screenshot not written: " + path + ": " + error);
    return false;
  }
  engine::Debug::Log("Screenshot written: " + path);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  if (!Parse(argc, argv, args)) {
    std::fprintf(stderr,
                 "usage: qvclient --content CONTENT --data DATA [--frames N] [--perf-log]"
                 " [--screenshot FILE [--screenshot-frame N]] [--android-sdk FILE] [--input FILE]\n");
    return 2;
  }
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
  if (!args.androidSdk.empty() && !LoadAndroidSdk(args.androidSdk)) return 1;
  if (!args.input.empty() && engine::QueueInputScript(engine::Input::instance(), args.input) < 0) return 1;
  qv::InstallBindLists();
  engine.LoadScene(0);

  bool shotFailed = false;
  auto tick = [&] {
    engine.Tick();
    if (!args.screenshot.empty() && engine.frameCount() == args.screenshotFrame) shotFailed = !WriteScreenshot(args.screenshot);
  };
  if (args.frames > 0) {
    for (int frame = 0; frame < args.frames && engine.isPlaying(); ++frame) tick();
    return qv::GameBoot::bootPluginLaunched() && !shotFailed ? 0 : 1;
  }
  const auto frameTime = std::chrono::microseconds(16'667);
  auto next = std::chrono::steady_clock::now();
  while (engine.isPlaying()) {
    tick();
    next += frameTime;
    std::this_thread::sleep_until(next);
  }
  return shotFailed ? 1 : 0;
}
