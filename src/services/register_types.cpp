#include "services/register_types.h"

#include "engine/core/reflection.h"
#include "services/async_task_util.h"
#include "services/game_logger.h"
#include "services/game_main_thread.h"

namespace qv {

void RegisterServiceTypes() {
  engine::TypeRegistry::Register<GameLogger>("GameLogger").Field("logPage", &GameLogger::logPage);
  engine::TypeRegistry::Register<GameMainThread>("GameMainThread");
  engine::TypeRegistry::Register<AsyncTaskUtil>("AsyncTaskUtil");
}

}  // namespace qv
