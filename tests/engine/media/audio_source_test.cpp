/*
 * Steps an audio source through frames of known length and checks its play position, its state and
 * its one-shots. The tests share one pattern: assign a registered clip, call Play, let frames
 * pass, then read the source back. Most clips are registered with just a name and a length in
 * seconds, so the expectations can be worked out by hand. The registry itself is tested too,
 * including clips it reads from the resource folder.
 */
#include "engine/media/audio_source.h"

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "engine/media/audio_clip.h"
#include "support/engine_test.h"

namespace {

using engine::AudioClip;
using engine::AudioSource;
using engine::BuiltinAudioClips;

class AudioSourceTest : public qvtest::EngineTest {
 protected:
  engine::GameObject* go = engine::GameObject::Create("speaker");
  // Must stay below `go`: members are initialised in declaration order, and this initialiser uses
  // that pointer.
  AudioSource* source = go->AddComponent<AudioSource>();
};

TEST_F(AudioSourceTest, PlaysItsClipOnceInUnscaledTime) {
  source->set_clip(BuiltinAudioClips::Add("beep", 1));
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  // At time scale 0 game time stands still, so progress from here on can only come from unscaled
  // time.
  engine().set_timeScale(0);
  Frames(1, 0.25);
  EXPECT_DOUBLE_EQ(source->time(), 0.25) << "sound does not stop with the game";
  Frames(2, 0.25);
  EXPECT_TRUE(source->isPlaying());
  // The position was 0.25 + 2 * 0.25 = 0.75; another 0.3 s gives 1.05, past the end of the 1 s
  // clip, so the source stops and its position returns to 0.
  Frames(1, 0.3);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->time(), 0);
  source->Play();
  EXPECT_TRUE(source->isPlaying()) << "and can be played again";
}

TEST_F(AudioSourceTest, WhatStopsASource) {
  struct Case {
    const char* name;
    void (*act)(AudioSource&);
  };
  // The third case never touches the source: adding a clip under the name "long" destroys the
  // registered one, which is the clip the source is playing.
  const Case cases[] = {
      {"Stop", [](AudioSource& s) { s.Stop(); }},
      {"another clip", [](AudioSource& s) { s.set_clip(BuiltinAudioClips::Add("other", 5)); }},
      {"its clip destroyed", [](AudioSource&) { BuiltinAudioClips::Add("long", 1); }},
      {"its object deactivated", [](AudioSource& s) { s.gameObject()->SetActive(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Undoes a deactivation by an earlier case, so the cases do not depend on their order.
    go->SetActive(true);
    // Registers "long" anew for each case, since a case may have replaced it. Ten seconds keep the
    // clip from running out by itself within the frame below.
    source->set_clip(BuiltinAudioClips::Add("long", 10));
    source->Play();
    c.act(*source);
    Frames(1);
    EXPECT_FALSE(source->isPlaying());
  }
  source->set_clip(nullptr);
  source->Play();
  EXPECT_FALSE(source->isPlaying()) << "without a clip nothing plays";
}

TEST_F(AudioSourceTest, BuiltinClipsAreFoundByNameAndReplacedByName) {
  AudioClip* first = BuiltinAudioClips::Add("jingle", 2);
  EXPECT_EQ(BuiltinAudioClips::Find("jingle"), first);
  EXPECT_EQ(BuiltinAudioClips::Find("missing"), nullptr);
  // A Ref turns false once its object is destroyed, so it can be tested after the replacement,
  // when `first` may no longer be dereferenced.
  engine::Ref<AudioClip> old = first;
  AudioClip* second = BuiltinAudioClips::Add("jingle", 3);
  EXPECT_FALSE(old);
  EXPECT_EQ(BuiltinAudioClips::Find("jingle"), second);
  EXPECT_EQ(second->length(), 3);
  // A negative length is clamped to 0 and still gives a clip, not null.
  EXPECT_EQ(BuiltinAudioClips::Add("negative", -1)->length(), 0);

  // Packaged clips are read from the resource folder once, as the packager wrote them.
  const std::filesystem::path resources =
      std::filesystem::path(engine::Application::streamingAssetsPath()) / "Resources";
  qvtest::WriteFile(resources / "sounds" / "bell.audio.json", R"({"length": 1.25, "frequency": 8000, "channels": 1})");
  // Without a "length" the file is no usable clip: Find gives null and logs the name.
  qvtest::WriteFile(resources / "sounds" / "broken.audio.json", R"({"frequency": 8000})");
  AudioClip* bell = BuiltinAudioClips::Find("sounds/bell");
  ASSERT_NE(bell, nullptr);
  EXPECT_EQ(bell->length(), 1.25);
  EXPECT_EQ(BuiltinAudioClips::Find("sounds/bell"), bell);
  EXPECT_EQ(BuiltinAudioClips::Find("sounds/broken"), nullptr);
  EXPECT_TRUE(log_.Contains("built-in clip \"sounds/broken\" is no audio clip"));
}

}  // namespace

namespace {

class AudioSourcePlaybackTest : public qvtest::EngineTest {
 protected:
  engine::GameObject* go = engine::GameObject::Create("speaker");
  AudioSource* source = go->AddComponent<AudioSource>();
};

TEST_F(AudioSourcePlaybackTest, PauseHoldsLoopWrapsPitchSpeedsAndOneShotsOverlap) {
  source->set_clip(BuiltinAudioClips::Add("tune", 1));
  source->Play();
  Frames(1, 0.25);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_TRUE(source->isPaused());
  // Four frames of 0.25 s add up to the whole clip, so counting paused time would have moved the
  // position or ended the clip.
  Frames(4, 0.25);
  source->UnPause();
  EXPECT_TRUE(source->isPlaying());
  EXPECT_DOUBLE_EQ(source->time(), 0.25) << "paused time does not count";

  source->set_loop(true);
  source->set_pitch(2);
  Frames(1, 0.5);
  EXPECT_TRUE(source->isPlaying()) << "a looping clip goes round";
  EXPECT_DOUBLE_EQ(source->time(), 0.25) << "0.25 + 2 * 0.5 wraps past 1";

  AudioClip* blip = BuiltinAudioClips::Add("blip", 0.5);
  source->PlayOneShot(blip);
  source->PlayOneShot(blip);
  // The same clip counts twice, because each call starts a one-shot of its own.
  EXPECT_EQ(source->oneShotCount(), 2);
  EXPECT_EQ(source->clip()->name(), "tune") << "one-shots leave the clip alone";
  Frames(1, 0.3);
  EXPECT_EQ(source->oneShotCount(), 0) << "at pitch 2 they are over after 0.25 s";
  source->set_volume(3);
  EXPECT_EQ(source->volume(), 1);
}

TEST_F(AudioSourcePlaybackTest, PlayOnAwakeStartsTheClipWhenTheSourceIsEnabled) {
  // The source is inactive while it gets its clip, so activation finds the clip already in place.
  // Play-on-awake is not set here, which shows that it is on by default.
  go->SetActive(false);
  source->set_clip(BuiltinAudioClips::Add("tune", 1));
  go->SetActive(true);
  EXPECT_TRUE(source->isPlaying());
  go->SetActive(false);
  source->set_playOnAwake(false);
  go->SetActive(true);
  EXPECT_FALSE(source->isPlaying());
}

}  // namespace
