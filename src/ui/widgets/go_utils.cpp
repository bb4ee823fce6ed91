#include "ui/widgets/go_utils.h"

#include "engine/assets/asset_type.h"
#include "engine/assets/sprite.h"
#include "engine/ui/images/image.h"
#include "resources/downloads/game_async_res.h"
#include "resources/downloads/game_res_download_state.h"
#include "resources/game_res_loader.h"
#include "services/logging/qv_debug.h"
#include "services/timer/u_timer.h"

namespace qv {

bool GOUtils::ExecQueueTask(engine::GameObject* obj, GameQueueTask::TaskStep taskAction1,
                            GameQueueTask::TaskStep taskAction2, GameQueueTask::TaskStep taskAction3,
                            GameQueueTask::TaskStep taskAction4, int bindID) {
  if (obj == nullptr) return false;
  return obj->GetOrAddComponent<GameQueueTask>()->ExecTask(std::move(taskAction1), std::move(taskAction2),
                                                           std::move(taskAction3), std::move(taskAction4), bindID);
}

void GOUtils::ClearQueueTask(engine::GameObject* obj) {
  if (obj == nullptr) return;
  if (auto* queue = obj->GetComponent<GameQueueTask>()) queue->Clear();
}

void GOUtils::TimerRunTask(engine::GameObject* obj, const std::string& taskName, float delayTime, float repeatTime,
                           int repeatCount, const Action& taskAction, const Action& repeatAction,
                           const Action& completeAction) {
  if (obj == nullptr) return;
  obj->GetOrAddComponent<UTimer>()->RunTask(taskName, delayTime, repeatTime, repeatCount, taskAction, repeatAction,
                                            completeAction);
}

void GOUtils::TimerStopTask(engine::GameObject* obj, const std::string& taskName) {
  if (obj == nullptr) return;
  auto* timer = obj->GetComponent<UTimer>();
  if (timer == nullptr) return;
  if (taskName.empty()) {
    timer->StopAllTask();
  } else {
    timer->StopTask(taskName);
  }
}

namespace {

// What happens when the sprite is not there yet: a download, and the same call again when it
// arrives (or without the localisation suffix when it does not).
void DownloadImage(engine::GameObject* obj, const std::string& fullPath, const std::string& imagePath,
                   const std::string& imagePathExt, const std::string& localizeExt, bool isAsyncLoad) {
  const engine::Ref<engine::GameObject> target(obj);
  GOUtils::StartDownloadAsyncRes(obj, fullPath, [=](int32_t state, float, int32_t) {
    if (!target) return;
    if (state == static_cast<int32_t>(GameResDownloadState::SUCCESS)) {
      GOUtils::SetImage(target.get(), imagePath, imagePathExt, localizeExt, isAsyncLoad);
    } else if (state == static_cast<int32_t>(GameResDownloadState::FAILED)) {
      if (localizeExt.empty()) {
        QVDebug::LogWarning("Image Not Found [" + imagePath + "]", "QVDebug");
      } else {
        GOUtils::SetImage(target.get(), imagePath, imagePathExt, "", isAsyncLoad);
      }
    }
  });
}

}  // namespace

void GOUtils::SetImage(engine::GameObject* obj, const std::string& imagePath, const std::string& imagePathExt,
                       const std::string& localizeExt, bool isAsyncLoad) {
  if (obj == nullptr || imagePath.empty()) return;
  auto* image = obj->GetComponent<engine::Image>();
  if (image == nullptr) return;
  const std::string fullPath = imagePath + localizeExt + (imagePathExt.empty() ? ".png" : imagePathExt);
  GameResLoader* loader = GameResLoader::INSTANCE();
  if (!isAsyncLoad) {
    if (auto* sprite = loader->LoadRes<engine::Sprite>(fullPath)) {
      image->set_sprite(sprite);
      return;
    }
    DownloadImage(obj, fullPath, imagePath, imagePathExt, localizeExt, isAsyncLoad);
    return;
  }
  const engine::Ref<engine::GameObject> target(obj);
  const engine::Ref<engine::Image> shown(image);
  loader->LoadResAsync(fullPath, engine::AssetType::Of<engine::Sprite>(), [=](engine::Object* asset) {
    if (!target || !shown) return;
    if (asset == nullptr) {
      DownloadImage(target.get(), fullPath, imagePath, imagePathExt, localizeExt, isAsyncLoad);
      return;
    }
    shown->set_sprite(dynamic_cast<engine::Sprite*>(asset));
  });
}

bool GOUtils::StartDownloadAsyncRes(engine::GameObject* obj, const std::string& assetName,
                                    const GameSingleAsyncRes::DownloadStateCallback& callback) {
  if (obj == nullptr || !GameAsyncRes::IsAsyncEnable()) {
    if (callback) callback(static_cast<int32_t>(GameResDownloadState::FAILED), 0, 0);
    return false;
  }
  return obj->GetOrAddComponent<GameSingleAsyncRes>()->Start(assetName, callback, 0);
}

}  // namespace qv
