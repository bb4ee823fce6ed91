/*
 * Plays sounds and music in a running engine and reads the results from the engine's audio
 * sources. AudioPlayer's static calls take a name, and AudioManager plays the clip: sounds go to
 * numbered channels that are reused once idle, music to one looping source of its own. Starting a
 * sound returns its channel number, or -1 when nothing starts. SoundPlayer works apart from these
 * channels and overlaps one-shots on a single source. Frames moves the clock, so clip lengths are
 * chosen to end, or not, within the time a test lets pass.
 */
#include "media/audio_player.h"

#include <string>

#include "engine/core/engine.h"
#include "engine/media/audio_clip.h"
#include "engine/media/audio_source.h"
#include "media/audio_manager.h"
#include "media/sound_player.h"
#include "media_fixture.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::BuiltinAudioClips;
using qv::AudioManager;
using qv::AudioPlayer;

class AudioPlayerTest : public qvtest::MediaTest {
 protected:
  // Looks the channel up by its object's name under the manager. Null means that the channel was
  // never created, which tests use to show that no sound was started.
  AudioSource* Channel(int n) {
    engine::Transform* holder = AudioManager::INSTANCE()->transform()->Find("SoundPlayer_" + std::to_string(n));
    return holder ? holder->gameObject()->GetComponent<AudioSource>() : nullptr;
  }
  // Null until music first plays, since its channel is made on demand.
  AudioSource* Music() { return AudioManager::INSTANCE()->musicPlayer(); }
  std::string MusicClip() { return Music() && Music()->clip() ? Music()->clip()->name() : "<none>"; }
};

TEST_F(AudioPlayerTest, ShortNamesAreUiSoundsAndNamesWithAudioAreTakenAsTheyAre) {
  struct Case {
    const char* asked;
    const char* clip;  // null: no clip is found
  };
  BuiltinAudioClips::Add("audio/main/ui/click", 1);
  BuiltinAudioClips::Add("audio/battle/hit", 1);
  // Registered under its bare name on purpose: asking for "battle/hit" still finds nothing, which
  // shows that the prefix is added and the bare name is not tried as well.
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
    // Channel 0 is a valid answer, so failure is -1 and not zero.
    if (c.clip == nullptr) {
      EXPECT_EQ(channel, -1);
      continue;
    }
    ASSERT_GE(channel, 0);
    EXPECT_EQ(Channel(channel)->clip()->name(), c.clip);
    EXPECT_TRUE(Channel(channel)->isPlaying());
  }
}

TEST_F(AudioPlayerTest, ClipsComeFromBundlesByNameWithWavAppendedBeforeBuiltinOnes) {
  LoadBundle("sounds", {{"Assets/Game/audio/main/ui/click.wav", qvtest::WavFile(0.25)},
                        {"Assets/Game/audio/theme.wav", qvtest::WavFile(2, 22050, 2)}});
  // The name exists in both places with different lengths, 0.25 in the bundle and 9 here, so the
  // length read below tells which clip was chosen.
  BuiltinAudioClips::Add("audio/main/ui/click", 9);
  BuiltinAudioClips::Add("audio/main/ui/beep", 3);

  const int click = AudioPlayer::PlaySound("click");
  ASSERT_GE(click, 0);
  EXPECT_DOUBLE_EQ(Channel(click)->clip()->length(), 0.25) << "the bundle's clip, its length from the WAV header";
  EXPECT_EQ(Channel(click)->clip()->channels(), 1);
  const int beep = AudioPlayer::PlaySound("beep");
  ASSERT_GE(beep, 0);
  EXPECT_DOUBLE_EQ(Channel(beep)->clip()->length(), 3) << "not in a bundle: the built-in clip";

  AudioPlayer::PlayMusic("audio/theme");
  ASSERT_NE(Music(), nullptr);
  EXPECT_DOUBLE_EQ(Music()->clip()->length(), 2);
  EXPECT_EQ(Music()->clip()->frequency(), 22050);
  // 0.3 seconds is past the end of the 0.25-second click but well within the 3-second beep.
  Frames(1, 0.3);
  EXPECT_FALSE(Channel(click)->isPlaying()) << "a clip ends after its length";
  EXPECT_TRUE(Channel(beep)->isPlaying());
}

TEST_F(AudioPlayerTest, ChannelsAreReusedWhenIdleAndAddedWhenAllPlay) {
  AudioClip* longClip = BuiltinAudioClips::Add("long", 10);
  AudioClip* shortClip = BuiltinAudioClips::Add("short", 0.5);
  AudioManager* audio = AudioManager::INSTANCE();
  // Channels are not prepared ahead: each call finds the earlier ones busy and so gets the next
  // number.
  EXPECT_EQ(audio->PlaySound(longClip), 0);
  EXPECT_EQ(audio->PlaySound(shortClip), 1);
  EXPECT_EQ(audio->PlaySound(longClip), 2);
  EXPECT_EQ(audio->PlaySound(longClip), 3) << "all three play: a new channel";
  ASSERT_NE(Channel(3), nullptr);
  EXPECT_EQ(Channel(3)->gameObject()->name(), "SoundPlayer_3");
  EXPECT_FALSE(Channel(3)->loop());
  EXPECT_EQ(Channel(3)->pitch(), 1);

  // 0.6 seconds ends the 0.5-second clip on channel 1 while the 10-second clips go on, leaving
  // exactly one idle channel.
  Frames(1, 0.6);
  EXPECT_FALSE(Channel(1)->isPlaying());
  EXPECT_EQ(audio->PlaySound(shortClip), 1) << "the finished channel is reused";

  // Lets channel 2 move on before its position is noted, so that the lower position afterwards
  // proves a new start.
  Frames(1, 0.1);
  const double played = Channel(2)->time();
  EXPECT_EQ(audio->PlaySound(shortClip, 2), 2) << "an asked-for channel is cut off";
  EXPECT_EQ(Channel(2)->clip(), shortClip);
  EXPECT_LT(Channel(2)->time(), played);
  // Channels 0 to 3 are all playing at this point, so the request gets a new channel numbered 4,
  // not 99.
  EXPECT_EQ(audio->PlaySound(shortClip, 99), 4) << "an unknown channel acts as none asked";
  EXPECT_EQ(audio->PlaySound(nullptr), -1);
}

TEST_F(AudioPlayerTest, SoundVolumeAndMuteApplyToSoundsStartedAfterwards) {
  AudioClip* clip = BuiltinAudioClips::Add("audio/hit", 1);
  AudioManager* audio = AudioManager::INSTANCE();
  const int first = audio->PlaySound(clip);
  // Volumes are held to the range 0 to 1, so 2 is stored as 1.
  audio->set_SoundVolume(2);
  EXPECT_EQ(audio->SoundVolume(), 1);
  audio->set_SoundVolume(0.5f);
  EXPECT_EQ(Channel(first)->volume(), 1) << "a playing sound keeps its volume";
  // The first sound still plays, so this one takes channel 1 and shows the new volume there.
  EXPECT_EQ(Channel(audio->PlaySound(clip))->volume(), 0.5f);

  audio->set_SoundMute(true);
  EXPECT_EQ(audio->PlaySound(clip), -1);
  EXPECT_EQ(audio->PlaySound("audio/hit"), -1);
  EXPECT_EQ(AudioPlayer::PlaySound("audio/hit"), -1);
  EXPECT_TRUE(Channel(first)->isPlaying()) << "sounds already playing go on";
  // Channels 0 and 1 are in use, so a sound started in spite of the mute would have created
  // channel 2.
  EXPECT_EQ(Channel(2), nullptr) << "nothing started";
  audio->set_SoundMute(false);
  // Mutes the source directly, not through the manager, to show that starting a sound resets the
  // channel's own flag.
  Channel(first)->set_mute(true);
  EXPECT_EQ(audio->PlaySound(clip, first), first);
  EXPECT_FALSE(Channel(first)->mute()) << "a channel is unmuted when it starts a sound";
}

TEST_F(AudioPlayerTest, MusicLoopsOnItsOwnChannelWithItsVolume) {
  AudioClip* theme = BuiltinAudioClips::Add("theme", 2);
  AudioPlayer::PauseMusic(true);
  EXPECT_EQ(Music(), nullptr) << "pausing before any music does nothing";
  AudioManager* audio = AudioManager::INSTANCE();
  // Set while no music channel exists, so the manager has to keep the value and apply it when the
  // channel is made.
  audio->set_MusicVolume(0.4f);
  AudioPlayer::PlayMusic(theme);
  ASSERT_NE(Music(), nullptr);
  EXPECT_EQ(Music()->gameObject()->name(), "MusicPlayer");
  EXPECT_TRUE(Music()->loop());
  EXPECT_EQ(Music()->volume(), 0.4f);
  // Runs past the clip's 2 seconds, where a source that does not loop would have stopped.
  Frames(3, 1);
  EXPECT_TRUE(Music()->isPlaying()) << "music loops";
  // Below the range, so it is stored as 0. Unlike the sound volume, it also reaches the source
  // that is already playing.
  audio->set_MusicVolume(-0.5f);
  EXPECT_EQ(audio->MusicVolume(), 0);
  EXPECT_EQ(Music()->volume(), 0) << "the playing music is silenced at once";

  AudioPlayer::PauseMusic(true);
  // Noted after pausing: the frames that follow must not move it, which is why an exact comparison
  // is right below.
  const double at = Music()->time();
  Frames(2, 0.25);
  EXPECT_FALSE(Music()->isPlaying());
  AudioPlayer::PauseMusic(false);
  EXPECT_TRUE(Music()->isPlaying());
  EXPECT_EQ(Music()->time(), at) << "resumes where it paused";
}

TEST_F(AudioPlayerTest, MutingStopsMusicAndUnmutingPlaysTheMusicAskedForLast) {
  AudioClip* a = BuiltinAudioClips::Add("music/a", 5);
  BuiltinAudioClips::Add("music/b", 5);
  AudioManager* audio = AudioManager::INSTANCE();
  audio->set_MusicMute(false);
  EXPECT_EQ(Music(), nullptr) << "nothing asked for yet: nothing plays";
  audio->PlayMusic("music/a");
  Frames(1, 1);
  // The count tells a new start from a resume, which isPlaying() cannot do. The frame before it
  // moves the position off 0, so finding 0 later means the clip began again.
  const int starts = Music()->playCount();
  audio->set_MusicMute(true);
  EXPECT_FALSE(Music()->isPlaying());
  audio->set_MusicMute(false);
  EXPECT_TRUE(Music()->isPlaying());
  EXPECT_EQ(Music()->playCount(), starts + 1) << "the same clip again, from its start";
  EXPECT_EQ(Music()->time(), 0);

  audio->set_MusicMute(true);
  // Only the request is recorded now; the clip on the channel changes when the mute is lifted.
  audio->PlayMusic("music/b");
  EXPECT_EQ(MusicClip(), "music/a") << "while muted the channel keeps its clip";
  EXPECT_FALSE(Music()->isPlaying());
  audio->set_MusicMute(false);
  EXPECT_EQ(MusicClip(), "music/b") << "unmuting plays the music asked for last";
  EXPECT_TRUE(Music()->isPlaying());
  // A second round shows that the recorded request outlives the first unmuting.
  audio->set_MusicMute(true);
  audio->set_MusicMute(false);
  EXPECT_EQ(MusicClip(), "music/b");
  audio->PlayMusic("no such music");
  EXPECT_EQ(MusicClip(), "music/b") << "a missing clip leaves the music alone";
  EXPECT_NE(a, nullptr);
}

TEST_F(AudioPlayerTest, MusicAskedForWhileMutedBeforeAnyChannelPlaysByItsName) {
  AudioManager* audio = AudioManager::INSTANCE();
  audio->set_MusicMute(true);
  audio->PlayMusic("music/late");
  EXPECT_EQ(Music(), nullptr);
  // The clip is added only after the request, so it can play only if the manager kept the name and
  // looks it up again when unmuted.
  BuiltinAudioClips::Add("music/late", 5);
  audio->set_MusicMute(false);
  EXPECT_EQ(MusicClip(), "music/late") << "the recorded name, found now";
}

TEST_F(AudioPlayerTest, TheComponentPlaysItsNameAsSoundOrMusicUnprefixed) {
  BuiltinAudioClips::Add("click", 1);
  BuiltinAudioClips::Add("theme", 1);
  auto* player = engine::GameObject::Create("button")->AddComponent<AudioPlayer>();
  // AudioPlayer::PlaySound would turn this name into audio/main/ui/click, which is not registered
  // here; the component's Play uses the name unchanged.
  player->Play("click");
  EXPECT_NE(Channel(0), nullptr);
  EXPECT_EQ(Channel(0)->clip()->name(), "click");
  // The flag is read at each Play, so one component can switch from sound to music.
  player->isMusicPlayer = true;
  player->Play("theme");
  EXPECT_EQ(MusicClip(), "theme");
}

TEST_F(AudioPlayerTest, TheAudioManagerIsOneServiceWithAListenerKeptAcrossSceneLoads) {
  AudioManager* audio = AudioManager::INSTANCE();
  EXPECT_EQ(AudioManager::INSTANCE(), audio);
  EXPECT_EQ(audio->gameObject()->name(), "AudioManager");
  EXPECT_NE(audio->gameObject()->GetComponent<engine::AudioListener>(), nullptr);
  engine().SetBuildScenes({{"Next", ""}});
  // The new scene holds no objects, so getting the same pointer afterwards means that the manager
  // was carried over.
  engine().LoadSceneFromJson("Next", R"({"objects": []})", engine::LoadSceneMode::Single);
  Frames(1);
  EXPECT_EQ(AudioManager::INSTANCE(), audio);
}

TEST_F(AudioPlayerTest, TheSoundPlayerIsOneOneShotSourceAndADuplicateStaysInert) {
  using qv::UDesign::SoundPlayer;
  AudioClip* clip = BuiltinAudioClips::Add("blip", 1);
  SoundPlayer::Play(clip);
  // The second call must add to the first and not cut it off, hence a count of 2.
  SoundPlayer::Play(clip);
  SoundPlayer* player = SoundPlayer::Instance();
  EXPECT_EQ(player->gameObject()->name(), "SoundPlayer");
  ASSERT_NE(player->source(), nullptr);
  EXPECT_EQ(player->source()->oneShotCount(), 2) << "one-shots overlap";
  EXPECT_NE(engine().FindByName("AudioListener"), nullptr);
  engine::AudioListener* listener = SoundPlayer::EnsureListener();
  EXPECT_EQ(SoundPlayer::EnsureListener(), listener);

  // A second component logs the error, gets no source and does not replace the registered
  // instance.
  auto* duplicate = engine::GameObject::Create("another")->AddComponent<SoundPlayer>();
  EXPECT_TRUE(log_.Contains("Only one SoundPlayer can exist in scene!!"));
  EXPECT_EQ(duplicate->source(), nullptr);
  EXPECT_EQ(SoundPlayer::Instance(), player);
  // 1.5 seconds outlasts the 1-second clip, so both one-shots are gone.
  Frames(1, 1.5);
  EXPECT_EQ(player->source()->oneShotCount(), 0);
}

}  // namespace
