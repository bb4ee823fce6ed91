// Headless demo: starts the engine on the real clock, loads a scene from a JSON file, runs
// 120 frames and prints the log as it goes.
#include <cstdio>
#include <string>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "services/register_types.h"

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: qvdemo SCENE.json\n");
    return 2;
  }
  engine::LogStream::SetConsoleEcho(true);
  qv::RegisterServiceTypes();
  engine::EngineOptions options;
  options.clock = std::make_unique<engine::RealClock>();
  options.scenes = {{"Demo", argv[1]}};
  engine::Engine engine(std::move(options));
  engine.LoadScene(0);
  for (int frame = 0; frame < 120; ++frame) engine.Tick();
  engine::Debug::Log("demo ran " + std::to_string(engine.frameCount()) + " frames");
  return 0;
}
