// consumer DATA: makes an engine whose persistent data lives in DATA, registers the framework's
// types, stores a value in the local database and reads it back through a fresh engine.
#include <cstdio>
#include <string>

#include "boot/startup/register_types.h"
#include "engine/core/engine.h"
#include "services/database/game_local_db.h"

namespace {

engine::EngineOptions OptionsIn(const std::string& data) {
  engine::EngineOptions options;
  options.app.persistentDataPath = data;
  options.app.temporaryCachePath = data;
  return options;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  qv::RegisterAllTypes();
  {
    engine::Engine first(OptionsIn(argv[1]));
    qv::GameLocalDB::INSTANCE()->SetValue("consumer", "stored");
    first.Tick();
  }
  engine::Engine second(OptionsIn(argv[1]));
  std::printf("consumer: %s\n", qv::GameLocalDB::INSTANCE()->GetValue("consumer").c_str());
  return 0;
}
