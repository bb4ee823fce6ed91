// Headless demo: starts the engine on the real clock, loads a scene from a JSON file, runs
// 120 frames and prints the log as it goes.
#include <cstdio>
#include <string>
#include <thread>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/reflection.h"
#include "services/async_task_util.h"
#include "services/game_logger.h"
#include "services/game_main_thread.h"
#include "services/qv_debug.h"
#include "services/register_types.h"

namespace {

// Reports the frame loop every `every` frames and round-trips work through the dispatchers.
class DemoHeartbeat : public engine::Behaviour {
 public:
  int every = 30;

  void Start() override {
    qv::GameLogger::INSTANCE()->set_isOpen(true);
    qv::AsyncTaskUtil::Initialize();
    qv::AsyncTaskUtil::RunAsync([] {
      qv::GameMainThread::Post([] { qv::QVDebug::Log("a worker's call reached the main thread"); });
    });
  }

  void Update() override {
    if (engine::Time::frameCount() % every != 0) return;
    qv::QVDebug::Log("frame " + std::to_string(engine::Time::frameCount()) + ", game time " +
                     std::to_string(engine::Time::time()));
  }
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: qvdemo SCENE.json\n");
    return 2;
  }
  engine::LogStream::SetConsoleEcho(true);
  qv::RegisterServiceTypes();
  engine::TypeRegistry::Register<DemoHeartbeat>("DemoHeartbeat").Field("every", &DemoHeartbeat::every);

  engine::EngineOptions options;
  options.clock = std::make_unique<engine::RealClock>();
  options.scenes = {{"Demo", argv[1]}};
  engine::Engine engine(std::move(options));
  engine.LoadScene(0);
  for (int frame = 0; frame < 120; ++frame) {
    engine.Tick();
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  auto captured = qv::GameLogger::INSTANCE()->GetLog(engine::LogType::Exception);
  qv::QVDebug::Log("demo ran " + std::to_string(engine.frameCount()) + " frames; the log capture holds " +
                   std::to_string(captured.size()) + " lines");
  return 0;
}
