/*
 * Takes a video player through preparing, playing, looping, seeking, stalling and failing. The
 * clips are short descriptions (frame rate, frame count, size, scripted faults), so no real video
 * is decoded. The fixture's listeners write the player's notifications into `events`, and the
 * tests compare that list with the player's state. Preparation finishes during a later frame, so a
 * test has to run frames between Prepare and its checks.
 */
#include "engine/media/video_player.h"

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "support/engine_test.h"

namespace {

using engine::VideoClip;
using engine::VideoClipInfo;
using engine::VideoPlayer;

class VideoPlayerTest : public qvtest::EngineTest {
 protected:
  // The member initialisers below have run by the time this body starts, so `player` is already
  // valid. Play-on-awake is turned off so that playback starts only where a test asks for it.
  VideoPlayerTest() {
    player->set_playOnAwake(false);
    player->prepareCompleted().AddListener([this](VideoPlayer&) { events.push_back("prepared"); });
    player->loopPointReached().AddListener([this](VideoPlayer&) { events.push_back("loop"); });
    player->errorReceived().AddListener(
        [this](VideoPlayer&, const std::string& message) { events.push_back("error: " + message); });
  }
  // The fixture owns the clips and hands out raw pointers. These stay valid while the vector
  // grows, because only the unique_ptrs move, not the clips.
  VideoClip* Clip(VideoClipInfo info) {
    clips.push_back(std::make_unique<VideoClip>("clip", std::move(info)));
    return clips.back().get();
  }
  // Runs frames (of a 30th of a second) until `done` or 200 frames; true when done.
  template <class F>
  bool RunUntil(F done) {
    // `done` is checked before each frame, so no frame runs if it already holds. The limit of 200
    // frames, about 6.7 s of engine time, turns an event that never comes into a failed check
    // instead of a hang.
    for (int i = 0; i < 200 && !done(); ++i) Frames(1, 1.0 / 30);
    return done();
  }

  engine::GameObject* go = engine::GameObject::Create("screen");
  VideoPlayer* player = go->AddComponent<VideoPlayer>();
  std::vector<std::string> events;
  std::vector<std::unique_ptr<VideoClip>> clips;
};

TEST_F(VideoPlayerTest, APreparedClipPlaysItsFramesOnTheClockAndReportsItsEnd) {
  player->set_clip(Clip({.frameRate = 30, .frameCount = 6, .width = 8, .height = 4}));
  // -1 means that there is no current frame; Stop brings it back.
  EXPECT_EQ(player->frame(), -1);
  player->Prepare();
  EXPECT_FALSE(player->isPrepared());
  Frames(1);
  ASSERT_TRUE(player->isPrepared());
  EXPECT_EQ(events, std::vector<std::string>{"prepared"});
  ASSERT_NE(player->texture(), nullptr);
  EXPECT_EQ(player->texture()->width(), 8);
  EXPECT_EQ(player->frameCount(), 6u);
  // 6 frames at 30 per second last 0.2 s.
  EXPECT_DOUBLE_EQ(player->length(), 0.2);

  player->Play();
  // Copies the pixels (8 * 4 pixels of 4 bytes, 128 in all), since the player paints into the same
  // texture and a kept pointer would only show the newest frame.
  std::vector<uint8_t> first(player->texture()->rgba(), player->texture()->rgba() + 8 * 4 * 4);
  Frames(2, 1.0 / 30);
  EXPECT_EQ(player->frame(), 2);
  EXPECT_NE(std::vector<uint8_t>(player->texture()->rgba(), player->texture()->rgba() + first.size()), first)
      << "each frame paints the texture";
  // Two frames have played, so five more would reach 7, past the 6 the clip has. The end is
  // reported as "loop" even though the clip does not loop.
  Frames(5, 1.0 / 30);
  EXPECT_FALSE(player->isPlaying()) << "a clip that does not loop ends";
  EXPECT_EQ(events, (std::vector<std::string>{"prepared", "loop"}));
}

TEST_F(VideoPlayerTest, LoopingGoesRoundAndSeekingMovesTheFrame) {
  player->set_clip(Clip({.frameRate = 10, .frameCount = 5}));
  player->set_isLooping(true);
  player->Play();  // prepares first
  Frames(1, 0.1);
  ASSERT_TRUE(player->isPrepared());
  EXPECT_TRUE(player->isPlaying());
  // Twelve steps of 0.1 s at 10 frames per second go past the end of the five-frame clip twice,
  // which gives the two "loop" events.
  Frames(12, 0.1);
  EXPECT_TRUE(player->isPlaying());
  EXPECT_EQ(std::count(events.begin(), events.end(), "loop"), 2);
  player->set_frame(3);
  EXPECT_EQ(player->frame(), 3);
  // Seeking past the end is clamped to the last frame, 5 - 1 = 4.
  player->set_frame(99);
  EXPECT_EQ(player->frame(), 4);
  player->Pause();
  EXPECT_FALSE(player->isPlaying());
  EXPECT_TRUE(player->isPaused());
  // Unlike Pause, Stop also drops the preparation, so the frame number is gone too.
  player->Stop();
  EXPECT_FALSE(player->isPrepared());
  EXPECT_EQ(player->frame(), -1);
}

TEST_F(VideoPlayerTest, ClipsScriptStallsAndPreparationErrors) {
  player->set_clip(Clip({.frameRate = 30, .frameCount = 100, .stallAtFrame = 3}));
  player->Play();
  // Twenty steps would be enough to get well past frame 3 if the clip did not stall there.
  Frames(20, 1.0 / 30);
  EXPECT_TRUE(player->isPlaying()) << "a stalled video still plays";
  EXPECT_EQ(player->frame(), 3);

  player->set_clip(Clip({.frameRate = 30, .frameCount = 100, .prepareError = "decoder failed"}));
  player->Prepare();
  Frames(2);
  EXPECT_FALSE(player->isPrepared());
  // Looks at the last event, because the first clip has already left its own in the list.
  EXPECT_EQ(events.back(), "error: decoder failed");
}

TEST_F(VideoPlayerTest, UrlsAndPathsAreReadThroughWebRequests) {
  // The content is a JSON description of a clip in spite of the .mp4 name; the player takes frame
  // count and size from it.
  qvtest::WriteFile(temp_ / "intro.mp4", R"({"frameRate": 25, "frameCount": 50, "width": 4, "height": 2})");
  player->set_source(engine::VideoSource::Url);
  player->set_url((temp_ / "intro.mp4").string());
  player->Prepare();
  // Waits for any event, not just success; the comparison below then shows an error text if
  // preparation failed.
  ASSERT_TRUE(RunUntil([&] { return !events.empty(); }));
  EXPECT_EQ(events, std::vector<std::string>{"prepared"});
  EXPECT_EQ(player->frameCount(), 50u);
  EXPECT_EQ(player->texture()->height(), 2);

  struct Case {
    const char* name;
    std::string url;
    const char* says;
  };
  qvtest::WriteFile(temp_ / "bad.mp4", "not json");
  const Case cases[] = {
      {"missing file", "file://" + (temp_ / "missing.mp4").string(), "Cannot read"},
      {"no clip in it", (temp_ / "bad.mp4").string(), "not a video clip"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Without this the events of the previous load would end the wait at once.
    events.clear();
    player->set_url(c.url);
    player->Prepare();
    ASSERT_TRUE(RunUntil([&] { return !events.empty(); }));
    EXPECT_NE(events.front().find(c.says), std::string::npos) << events.front();
    // The player was prepared from the good file before, so this also shows that a failed load
    // does not leave the old preparation standing.
    EXPECT_FALSE(player->isPrepared());
  }
}

TEST_F(VideoPlayerTest, FramesGoToTheTargetTextureAndTrackZeroToTheAudioSource) {
  engine::RenderTexture target(8, 8);
  auto* speaker = go->AddComponent<engine::AudioSource>();
  player->set_renderMode(engine::VideoRenderMode::RenderTexture);
  player->set_targetTexture(&target);
  player->SetTargetAudioSource(0, speaker);
  player->set_clip(Clip({.frameRate = 10, .frameCount = 20}));
  player->Prepare();
  Frames(1);
  EXPECT_EQ(player->texture(), &target);
  // Byte 3 is the alpha of the first pixel, so 255 means opaque.
  EXPECT_EQ(target.rgba()[3], 255) << "the first frame is painted";
  ASSERT_NE(speaker->clip(), nullptr);
  // The speaker receives a clip as long as the video: 20 frames at 10 per second are 2 s.
  EXPECT_DOUBLE_EQ(speaker->clip()->length(), 2);

  auto* other = engine::GameObject::Create("mute")->AddComponent<VideoPlayer>();
  auto* quiet = other->gameObject()->AddComponent<engine::AudioSource>();
  // The track is disabled before Prepare, which is when the first player's speaker got its clip.
  other->EnableAudioTrack(0, false);
  other->SetTargetAudioSource(0, quiet);
  other->set_clip(player->clip());
  other->Prepare();
  Frames(1);
  EXPECT_TRUE(other->isPrepared());
  EXPECT_EQ(quiet->clip(), nullptr) << "a disabled track sends no sound";
}

}  // namespace
