/*
 * Turns event calls into single changes to the object's own transform, the current scene, or the
 * audio and page settings. It keeps no state between calls: each one looks up its target afresh,
 * and the position and touch setters do nothing when that target is missing.
 */
#include "ui/framework/ui_event_handler.h"

#include "engine/core/gameobject.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/rect/rect_transform.h"
#include "media/audio_manager.h"
#include "media/audio_player.h"
#include "ui/framework/ui_page.h"
#include "ui/framework/ui_scene.h"
#include "ui/framework/ui_scene_manager.h"

namespace qv {

void UIEventHandler::SetPositionX(float x) {
  if (auto* rect = dynamic_cast<engine::RectTransform*>(transform()))
    rect->set_anchoredPosition({x, rect->anchoredPosition().y});
}

void UIEventHandler::SetPositionY(float y) {
  if (auto* rect = dynamic_cast<engine::RectTransform*>(transform()))
    rect->set_anchoredPosition({rect->anchoredPosition().x, y});
}

// Depth scale is set to 1 whatever it was before.
void UIEventHandler::SetScale(float scale) { transform()->localScale = {scale, scale, 1}; }

void UIEventHandler::SetTouchable(bool touchable) {
  UIScene* scene = UISceneManager::Current();
  if (scene == nullptr) return;
  // The group sits on the scene's root object, so one flag covers the graphics below it.
  scene->gameObject()->GetOrAddComponent<engine::CanvasGroup>()->set_blocksRaycasts(touchable);
}

void UIEventHandler::PlaySound(const std::string& soundName) { AudioPlayer::PlaySound(soundName); }

void UIEventHandler::PauseMusic(bool isPause) { AudioManager::INSTANCE()->PauseMusic(isPause); }

void UIEventHandler::SetEscapeEnable(bool isEnable) { UIPage::set_EnableEscape(isEnable); }

}  // namespace qv
