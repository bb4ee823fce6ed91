// GOUtils: sprites on images and sprite renderers, with on-demand downloads, and the mask and
// effect components.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/asset_type.h"
#include "engine/assets/sprite.h"
#include "engine/ui/images/image.h"
#include "engine/ui/world/renderer.h"
#include "resources/downloads/game_res_download_state.h"
#include "resources/game_res_loader.h"
#include "services/logging/qv_debug.h"
#include "ui/effects/ui_effect_group.h"
#include "ui/effects/ui_mask_image.h"
#include "ui/effects/ui_multi_mask_image.h"
#include "ui/widgets/go_utils.h"
#include "ui/widgets/sprite_request_ticket.h"

namespace qv {

namespace {

using engine::GameObject;

// imagePath, localizeExt and imagePathExt (".png" when empty), into `out`.
void FullPathInto(std::string& out, const std::string& imagePath, const std::string& imagePathExt,
                  const std::string& localizeExt) {
  out.assign(imagePath);
  out += localizeExt;
  out += imagePathExt.empty() ? std::string_view(".png") : std::string_view(imagePathExt);
}

// One request to put a sprite on a target (an image or a sprite renderer), alive in the load
// and download callbacks until they report.
template <class Target>
struct SpriteRequest {
  engine::Ref<GameObject> obj;
  engine::Ref<Target> target;
  std::string imagePath, imagePathExt, localizeExt;
  bool isAsyncLoad = false;
  uint32_t ticket = 0;
  // A download that reported success but still gave no sprite is not fetched again.
  bool downloadedOnce = false;

  std::string FullPath() const {
    std::string path;
    FullPathInto(path, imagePath, imagePathExt, localizeExt);
    return path;
  }
  // A newer request on the same object (a recycled list item) has taken over.
  bool Stale() const {
    if (!obj || !target) return true;
    const auto* latest = obj->GetComponent<SpriteRequestTicket>();
    return latest != nullptr && latest->latest != ticket;
  }
};

template <class Target>
using RequestPtr = std::shared_ptr<SpriteRequest<Target>>;

template <class Target>
void Load(const RequestPtr<Target>& request);

void WarnNotFound(const std::string& imagePath) {
  QVDebug::LogWarning("Image Not Found [" + imagePath + "]", "QVDebug");
}

template <class Target>
void Download(const RequestPtr<Target>& request) {
  if (request->downloadedOnce) {
    WarnNotFound(request->imagePath);
    return;
  }
  GOUtils::StartDownloadAsyncRes(request->obj.get(), request->FullPath(), [request](int32_t state, float, int32_t) {
    if (request->Stale()) return;
    if (state == static_cast<int32_t>(GameResDownloadState::SUCCESS)) {
      request->downloadedOnce = true;
      Load(request);
    } else if (state == static_cast<int32_t>(GameResDownloadState::FAILED)) {
      if (request->localizeExt.empty()) {
        WarnNotFound(request->imagePath);
        return;
      }
      // Fall back to the image without the localisation suffix, as a fresh attempt.
      auto plain = std::make_shared<SpriteRequest<Target>>(*request);
      plain->localizeExt.clear();
      plain->downloadedOnce = false;
      Load(plain);
    }
  });
}

template <class Target>
void Load(const RequestPtr<Target>& request) {
  GameResLoader* loader = GameResLoader::INSTANCE();
  if (!request->isAsyncLoad) {
    if (auto* sprite = loader->LoadRes<engine::Sprite>(request->FullPath())) {
      request->target->set_sprite(sprite);
      return;
    }
    Download(request);
    return;
  }
  loader->LoadResAsync(request->FullPath(), engine::AssetType::Of<engine::Sprite>(), [request](engine::Object* asset) {
    if (request->Stale()) return;
    if (asset == nullptr) {
      Download(request);
      return;
    }
    request->target->set_sprite(dynamic_cast<engine::Sprite*>(asset));
  });
}

template <class Target>
void PutSprite(GameObject* obj, const std::string& imagePath, const std::string& imagePathExt,
               const std::string& localizeExt, bool isAsyncLoad) {
  if (obj == nullptr || imagePath.empty()) return;
  auto* target = obj->GetComponent<Target>();
  if (target == nullptr) return;
  auto* ticket = obj->GetComponent<SpriteRequestTicket>();
  if (!isAsyncLoad) {
    // The common case (a cached sprite, every frame of a list) makes no request and allocates
    // nothing: the path goes into a buffer kept between calls (main thread only).
    static std::string path;
    FullPathInto(path, imagePath, imagePathExt, localizeExt);
    if (auto* sprite = GameResLoader::INSTANCE()->LoadRes<engine::Sprite>(path)) {
      if (ticket != nullptr) ++ticket->latest;
      target->set_sprite(sprite);
      return;
    }
  }
  auto request = std::make_shared<SpriteRequest<Target>>();
  request->imagePath = imagePath;
  request->imagePathExt = imagePathExt;
  request->localizeExt = localizeExt;
  if (ticket == nullptr) ticket = obj->AddComponent<SpriteRequestTicket>();
  request->obj = obj;
  request->target = target;
  request->isAsyncLoad = isAsyncLoad;
  request->ticket = ++ticket->latest;
  if (isAsyncLoad) {
    Load(request);
  } else {
    Download(request);
  }
}

bool KeepBool(int triState, bool current) { return triState == -1 ? current : triState != 0; }

}  // namespace

void GOUtils::SetImage(GameObject* obj, const std::string& imagePath, const std::string& imagePathExt,
                       const std::string& localizeExt, bool isAsyncLoad) {
  PutSprite<engine::Image>(obj, imagePath, imagePathExt, localizeExt, isAsyncLoad);
}

void GOUtils::SetSprite(GameObject* obj, const std::string& imagePath, const std::string& imagePathExt,
                        const std::string& localizeExt, bool isAsyncLoad) {
  PutSprite<engine::SpriteRenderer>(obj, imagePath, imagePathExt, localizeExt, isAsyncLoad);
}

void GOUtils::SetMaskImage(GameObject* obj, float offsetX, float offsetY, float scaleX, float scaleY) {
  if (obj == nullptr) return;
  auto* mask = obj->GetComponent<UIMaskImage>();
  if (mask == nullptr) return;
  constexpr float kKeep = 999999;
  const engine::Vector2 offset = mask->offset(), scale = mask->scale();
  mask->set_offset({offsetX == kKeep ? offset.x : offsetX, offsetY == kKeep ? offset.y : offsetY});
  mask->set_scale({scaleX == kKeep ? scale.x : scaleX, scaleY == kKeep ? scale.y : scaleY});
}

void GOUtils::SetMultiMaskImage(GameObject* obj, int index, float offsetX, float offsetY, float scaleX, float scaleY) {
  if (obj == nullptr) return;
  auto* mask = obj->GetComponent<UIMultiMaskImage>();
  if (mask == nullptr) return;
  // The component ignores an index outside its masks.
  mask->SetMaskOffset(index, offsetX, offsetY);
  mask->SetMaskScale(index, scaleX, scaleY);
}

void GOUtils::SetEffectGroup(GameObject* obj, int isGray, int isGlow) {
  if (obj == nullptr) return;
  auto* group = obj->GetOrAddComponent<UIEffectGroup>();
  group->set_enableGrey(KeepBool(isGray, group->enableGrey()));
  group->set_enableGlow(KeepBool(isGlow, group->enableGlow()));
}

}  // namespace qv
