/*
 * Ties a button's click to a sound played through AudioPlayer.
 */
#include "media/button_sound.h"

#include "engine/core/gameobject.h"
#include "media/audio_player.h"

namespace qv {

void ButtonSound::Start() {
  _clickButton = gameObject()->GetComponent<engine::Button>();
  engine::Button* button = _clickButton.get();
  if (button == nullptr) return;
  // The listener holds a Ref because a click may come after this component is gone; the sound name
  // is read at click time.
  engine::Ref<ButtonSound> self(this);
  button->onClick().AddListener([self] {
    if (ButtonSound* me = self.get()) AudioPlayer::PlaySound(me->_clickSound);
  });
}

void ButtonSound::OnDestroy() {
  if (engine::Button* button = _clickButton.get()) button->onClick().RemoveAllListeners();
}

}  // namespace qv
