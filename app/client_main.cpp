// The client program: boots the packaged content.
//
//   qvclient --content CONTENT --data DATA [--frames N] [--perf-log]
//            [--screenshot FILE [--screenshot-frame N]] [--android-sdk FILE] [--input FILE]
//
// CONTENT is the packaged content folder (the streaming-assets folder), DATA the persistent-data
// folder (made when missing). The program loads scene 0 and runs frames on the real clock, 60 a
// second, until the application quits. With --frames N it runs N frames as fast as it can and
// then judges the boot. Errors, failed assertions and exceptions of the log go to standard
// error, the other lines to standard output. --perf-log writes a "PERF" line for every timing
// probe that closes (the boot stages among them). --screenshot writes the frame as a PNG after
// frame N (by default the last of --frames, else frame 60). --android-sdk scripts the simulated
// Android SDK that the platform bridge calls (see engine/android/simulated_sdk_script.h); without
// it the device has none. --input replays an input script (engine/ui/input/input_script.h): its
// events take effect in the frames it names, and frames then run at 60 a second with --frames too,
// the pace the script was written for; malformed lines are reported with their line numbers and
// left out.
//
// Exit status: 0 when the run went well; 1 when the program could not start (no scene list, a
// data folder it cannot write), when the Lua host stopped restarting a boot whose plugin never
// launches, or, with --frames, when the run logged an error or exception, the boot plugin did
// not launch or has no function main, or the start-up did not end within the N frames (each
// reason is said on standard error), or when a screenshot was not written; 2 for a bad command
// line.
#include <atomic>
#include <cerrno>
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

#include "boot/startup/boot_outcome.h"
#include "boot/startup/register_types.h"
#include "engine/android/simulated_sdk_script.h"
#include "engine/assets/file_io.h"
#include "engine/assets/screen_capture.h"
#include "engine/core/build_scene_list.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/ui/input/input.h"
#include "engine/ui/input/input_script.h"
#include "lua/bindings/bind_lists.h"
#include "lua/lua_manager.h"
#include "services/perf/game_perf.h"
#include "tools/cli/command_line.h"

namespace fs = std::filesystem;

namespace {

struct Arguments {
  std::string content;
  std::string data;
  int frames = 0;  // 0: run until the application quits
  bool perfLog = false;
  std::string screenshot;   // PNG written after screenshotFrame; empty: none
  int screenshotFrame = 0;  // 0: the last of --frames, else 60
  std::string androidSdk;   // script of the simulated Android SDK; empty: none
  std::string input;        // input script replayed; empty: none
};

// Makes the data folder and its cache folder and proves that a file can be written there;
// the reason when not.
std::string PrepareDataFolder(const fs::path& data) {
  std::error_code ec;
  fs::create_directories(data / "cache", ec);
  if (ec) return ec.message();
  const fs::path probe = data / ".qvclient-write-check";
  std::FILE* file = std::fopen(probe.c_str(), "w");
  if (file == nullptr) return std::strerror(errno);
  std::fclose(file);
  fs::remove(probe, ec);
  return {};
}

// Counts the log's errors, failed assertions and exceptions, from any thread, while it lives.
class FailureCounter {
 public:
  FailureCounter()
      : id_(engine::LogStream::Subscribe([this](std::string_view, std::string_view, engine::LogType type) {
          if (type == engine::LogType::Error || type == engine::LogType::Assert || type == engine::LogType::Exception)
            ++count_;
        })) {}
  ~FailureCounter() { engine::LogStream::Unsubscribe(id_); }
  FailureCounter(const FailureCounter&) = delete;
  FailureCounter& operator=(const FailureCounter&) = delete;
  int count() const { return count_; }

 private:
  std::atomic<int> count_{0};
  int id_;
};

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

void Fail(const std::string& reason) { std::fprintf(stderr, "qvclient: %s\n", reason.c_str()); }

// Scripts the simulated Android SDK from a JSON file; false (said on standard error) when it cannot.
bool LoadAndroidSdk(const std::string& path) {
  std::ifstream in(path);
  const nlohmann::json script = nlohmann::json::parse(in, nullptr, false);
  if (!in || script.is_discarded()) {
    Fail(path + " is no readable JSON file");
    return false;
  }
  try {
    engine::LoadSimulatedSdk(engine::AndroidSimulator::Current(), script);
  } catch (const std::invalid_argument& e) {
    Fail(e.what());
    return false;
  }
  return true;
}

// The message of a boot that gave up.
std::string GaveUp(const qv::BootOutcome& outcome) {
  return "the boot plugin \"" + outcome.bootPlugin + "\" failed to launch " +
         std::to_string(qv::LuaManager::kMaxFailedLaunches) + " times in a row; the boot stopped";
}

// The verdict on a run of `frames` frames: 0, or 1 with every reason on standard error.
int JudgeFrames(int frames, const FailureCounter& failures) {
  const qv::BootOutcome& outcome = qv::BootOutcome::Current();
  const std::string within = " within " + std::to_string(frames) + " frames";
  const std::string plugin = "the boot plugin \"" + outcome.bootPlugin + "\"";
  bool failed = false;
  auto fail = [&](const std::string& reason) {
    Fail(reason);
    failed = true;
  };
  if (qv::LuaManager::BootRestartsExhausted()) {
    fail(GaveUp(outcome));
  } else if (outcome.bootPlugin.empty()) {
    fail("the boot did not launch its plugin" + within);
  } else if (!outcome.launched) {
    fail(plugin + " did not launch" + within);
  } else if (!outcome.hasMain) {
    fail(plugin + " has no function main");
  }
  if (outcome.launched && !outcome.startUpEnded) {
    fail("the start-up did not end" + within + " (the scripts did not call PreLoader.EndPreLoad)");
  }
  if (failures.count() > 0) {
    fail("the run logged " + std::to_string(failures.count()) + " error(s) or exception(s), shown above");
  }
  return failed ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  Arguments args;
  CLI::App app("Boots the client on a packaged content folder.", "qvclient");
  qvcli::Describe(app);
  app.add_option("--content", args.content, "packaged content folder (the streaming assets)")
      ->required()
      ->check(CLI::ExistingDirectory);
  app.add_option("--data", args.data, "persistent-data folder, made when missing")->required();
  app.add_option("--frames", args.frames, "run N frames as fast as possible, then judge the boot")
      ->check(qvcli::kPositiveWholeNumber);
  app.add_flag("--perf-log", args.perfLog, "log a PERF line for every timing probe that closes");
  CLI::Option* screenshot = app.add_option("--screenshot", args.screenshot, "write the frame as a PNG to FILE");
  app.add_option("--screenshot-frame", args.screenshotFrame, "the frame after which the screenshot is taken")
      ->check(qvcli::kPositiveWholeNumber)
      ->needs(screenshot);
  app.add_option("--android-sdk", args.androidSdk, "script the simulated Android SDK from the JSON file FILE")
      ->check(CLI::ExistingFile);
  app.add_option("--input", args.input, "replay the input script FILE (one event a line), 60 frames a second")
      ->check(CLI::ExistingFile);
  if (const std::optional<int> status = qvcli::Parse(app, argc, argv)) return *status;
  if (args.screenshotFrame == 0) args.screenshotFrame = args.frames > 0 ? args.frames : 60;

  const fs::path content = fs::absolute(args.content);
  const fs::path data = fs::absolute(args.data);
  if (const std::string why = PrepareDataFolder(data); !why.empty()) {
    Fail("the data folder " + data.string() + " cannot be written: " + why);
    return 1;
  }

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
    Fail(content.string() + " holds no scene list (scenes.json)");
    return 1;
  }
  const FailureCounter failures;
  engine::Engine engine(std::move(options));
  if (!args.androidSdk.empty() && !LoadAndroidSdk(args.androidSdk)) return 1;
  if (!args.input.empty() && engine::QueueInputScript(engine::Input::instance(), args.input) < 0) return 1;
  qv::InstallBindLists();
  engine.LoadScene(0);

  bool shotFailed = false;
  auto tick = [&] {
    engine.Tick();
    if (!args.screenshot.empty() && engine.frameCount() == args.screenshotFrame)
      shotFailed = !WriteScreenshot(args.screenshot);
  };
  const auto frameTime = std::chrono::microseconds(16'667);
  auto next = std::chrono::steady_clock::now();
  auto waitForNextFrame = [&] {
    next += frameTime;
    std::this_thread::sleep_until(next);
  };
  if (args.frames > 0) {
    // A replayed input script needs the frame times it was written for (drags fling by them).
    const bool paced = !args.input.empty();
    for (int frame = 0; frame < args.frames && engine.isPlaying(); ++frame) {
      tick();
      if (paced) waitForNextFrame();
    }
    return JudgeFrames(args.frames, failures);  // a screenshot not written logged an error
  }
  while (engine.isPlaying() && !qv::LuaManager::BootRestartsExhausted()) {
    tick();
    waitForNextFrame();
  }
  if (qv::LuaManager::BootRestartsExhausted()) {
    Fail(GaveUp(qv::BootOutcome::Current()));
    return 1;
  }
  return shotFailed ? 1 : 0;
}
