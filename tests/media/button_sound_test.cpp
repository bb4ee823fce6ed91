/*
 * Follows a click from a button through ButtonSound to a channel of the audio manager, then
 * destroys the component and counts the listeners left on the button. The fixture sets up the UI
 * and registers the media types before the test body adds components.
 */
#include "media/button_sound.h"

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "engine/media/audio_clip.h"
#include "engine/ui/controls/button.h"
#include "engine/ui/setup/engine_ui.h"
#include "media/audio_manager.h"
#include "media/audio_player.h"
#include "media/media_hooks.h"
#include "media_fixture.h"

namespace {

class ButtonSoundTest : public qvtest::MediaTest {
 protected:
  ButtonSoundTest() {
    engine::SetUpEngineUI();
    qv::RegisterMediaTypes();
  }
};

TEST_F(ButtonSoundTest, AClickPlaysTheSoundAndDestroyingRemovesOnlyCodeListeners) {
  engine::BuiltinAudioClips::Add("audio/main/ui/click", 1);
  engine::GameObject* go = engine().CreateGameObject("ok");
  auto* button = go->AddComponent<engine::Button>();
  auto* sound = go->AddComponent<qv::ButtonSound>();
  sound->set_clickSound("click");
  Frames(1);
  button->onClick().Invoke();
  // Nothing else has played, so the sound is on channel 0.
  engine::AudioSource* channel = qv::AudioManager::INSTANCE()->soundPlayer(0);
  ASSERT_NE(channel, nullptr);
  EXPECT_EQ(channel->clip()->name(), "audio/main/ui/click");
  EXPECT_TRUE(channel->isPlaying());

  auto* player = go->AddComponent<qv::AudioPlayer>();
  // This call is only counted, never invoked, so "x" need not name a clip. It is there to catch a
  // clean-up that empties the whole event instead of removing the component's own listener.
  ASSERT_TRUE(button->onClick().AddPersistentCall(player, "Play", engine::PersistentListenerMode::String, "x"));
  engine::DestroyImmediate(sound);
  EXPECT_EQ(button->onClick().runtimeListenerCount(), 0);
  EXPECT_EQ(button->onClick().GetPersistentEventCount(), 1) << "the editor's listeners stay";
}

}  // namespace
