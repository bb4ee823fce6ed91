#include "media/audio_player.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "media/audio_manager.h"
#include "support/engine_test.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::BuiltinAudioClips;
using qv::AudioManager;
using qv::AudioPlayer;

class AudioPlayerTest : public qvtest::EngineTest {
 protected:
  AudioSource* Channel(int n) {
    engine::Transform* holder = AudioManager::INSTANCE()->transform()->Find("SoundPlayer_" + std::to_string(n));
    return holder ? holder->gameObject()->GetComponent<AudioSource>() : nullptr;
  }
};

TEST_F(AudioPlayerTest, ShortNamesAreUiSoundsAndNamesWithAudioAreTakenAsTheyAre) {
  struct Case {
    const char* asked;
    const char* clip;  // null: no clip is found
  };
  BuiltinAudioClips::Add("audio/main/ui/click", 1);
  BuiltinAudioClips::Add("audio/battle/hit", 1);
  BuiltinAudioClips::Add("battle/hit", 1);
  const Case cases[] = {
      {"click", "audio/main/ui/click"},
      {"audio/battle/hit", "audio/battle/hit"},
      {"battle/hit", nullptr},  // becomes audio/main/ui/battle/hit
      {"missing", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    const int channel = AudioPlayer::PlaySound(c.asked);
    if (c.clip == nullptr) {
      EXPECT_EQ(channel, -1);
      continue;
    }
    ASSERT_GE(channel, 0);
    EXPECT_EQ(Channel(channel)->clip()->name(), c.clip);
    EXPECT_TRUE(Channel(channel)->isPlaying());
  }
}

TEST_F(AudioPlayerTest, ChannelsAreReusedWhenIdleAndAddedWhenAllPlay) {
  AudioClip* longClip = BuiltinAudioClips::Add("long", 10);
  AudioClip* shortClip = BuiltinAudioClips::Add("short", 0.5);
  AudioManager* audio = AudioManager::INSTANCE();
  EXPECT_EQ(audio->PlaySound(longClip), 0);
  EXPECT_EQ(audio->PlaySound(shortClip), 1);
  EXPECT_EQ(audio->PlaySound(longClip), 2);
  EXPECT_EQ(audio->PlaySound(longClip), 3) << "all three play: a new channel";
  ASSERT_NE(Channel(3), nullptr);
  EXPECT_EQ(Channel(3)->gameObject()->name(), "SoundPlayer_3");

  Frames(1, 0.6);
  EXPECT_FALSE(Channel(1)->isPlaying());
  EXPECT_EQ(audio->PlaySound(shortClip), 1) << "the finished channel is reused";

  Frames(1, 0.1);
  const double played = Channel(2)->time();
  EXPECT_EQ(audio->PlaySound(shortClip, 2), 2) << "an asked-for channel is cut off";
  EXPECT_EQ(Channel(2)->clip(), shortClip);
  EXPECT_LT(Channel(2)->time(), played);
  EXPECT_EQ(audio->PlaySound(shortClip, 99), 4) << "an unknown channel acts as none asked";
  EXPECT_EQ(audio->PlaySound(nullptr), -1);
}

TEST_F(AudioPlayerTest, TheAudioManagerIsOneServiceKeptAcrossSceneLoads) {
  AudioManager* audio = AudioManager::INSTANCE();
  EXPECT_EQ(AudioManager::INSTANCE(), audio);
  EXPECT_EQ(audio->gameObject()->name(), "AudioManager");
  engine().SetBuildScenes({{"Next", ""}});
  engine().LoadSceneFromJson("Next", R"({"objects": []})", engine::LoadSceneMode::Single);
  Frames(1);
  EXPECT_EQ(AudioManager::INSTANCE(), audio);
}

}  // namespace
