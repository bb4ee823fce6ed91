#include "services/register_types.h"

#include "engine/core/reflection.h"
#include "services/async_task_util.h"
#include "services/editor_only.h"
#include "services/game_local_db.h"
#include "services/game_logger.h"
#include "services/game_main_thread.h"
#include "services/game_perf.h"
#include "services/game_perf_switcher.h"
#include "services/game_queue_task.h"
#include "services/u_game_fps.h"
#include "services/u_timer.h"
#include "services/u_timer_queue.h"
#include "services/ui_task.h"
#include "services/ui_task_queue.h"
#include "services/persist_objects.h"

namespace qv {

void RegisterServiceTypes() {
  engine::TypeRegistry::Register<GameLogger>("GameLogger").Field("logPage", &GameLogger::logPage);
  engine::TypeRegistry::Register<GameMainThread>("GameMainThread");
  engine::TypeRegistry::Register<AsyncTaskUtil>("AsyncTaskUtil");
  engine::TypeRegistry::Register<PersistObject>("PersistObject").Field("_key", &PersistObject::_key);
  engine::TypeRegistry::Register<EditorOnly>("EditorOnly");
}

}  // namespace qv
