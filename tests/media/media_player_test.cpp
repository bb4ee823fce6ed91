/*
 * Plays made-up clips through a MediaPlayer and checks its listener calls, its video player and
 * its audio source. Frame rate, length, stall point and prepare error are set per clip, so a test
 * can work out on which frame something must happen. The fixture's constructor sends both
 * listeners into one event list, and Frames(count, seconds) then moves the engine on while the
 * test reads that list. A second fixture draws the picture on a canvas and compares pixels of a
 * screen capture.
 */
#include "media/media_player.h"

#include <memory>
#include <string>
#include <vector>

#include "engine/assets/screen_capture.h"
#include "engine/core/facades.h"
#include "engine/core/gameobject.h"
#include "engine/media/video_clip.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/rect/rect_transform.h"
#include "engine/ui/setup/engine_ui.h"
#include "media_fixture.h"

namespace {

using engine::VideoClip;
using engine::VideoClipInfo;
using qv::MediaPlayer;

class MediaPlayerTest : public qvtest::MediaTest {
 protected:
  MediaPlayerTest() {
    // The lambdas write into `events`; as a member it is already constructed when the constructor
    // body runs.
    media->SetPreparedListener([this] { events.push_back("prepared"); });
    media->SetCompleteListener([this] { events.push_back("complete"); });
  }
  VideoClip* Clip(VideoClipInfo info) {
    clips.push_back(std::make_unique<VideoClip>("clip", std::move(info)));
    return clips.back().get();
  }
  int Count(const char* event) { return static_cast<int>(std::count(events.begin(), events.end(), event)); }

  // Must stay declared before `media`, whose initializer uses it: members are initialized in
  // declaration order.
  engine::GameObject* go = engine::GameObject::Create("video");
  MediaPlayer* media = go->AddComponent<MediaPlayer>();
  std::vector<std::string> events;
  // Owns the clips for the whole test, because the player is handed raw pointers. Each clip sits
  // in its own allocation, so an earlier pointer stays valid when a second Clip() call makes the
  // vector grow.
  std::vector<std::unique_ptr<VideoClip>> clips;
};

// The clip has 1000 pictures and complete is due after 1 + 2 + 1 + 59 + 1 = 64 frames, so it can
// come from the freeze alone and not from the end of the video.
TEST_F(MediaPlayerTest, APictureFrozenForTheStallLimitEndsTheVideoAsComplete) {
  // The picture stops at frame 2 (the third 30th of a second); the freeze is first seen on the
  // frame after it.
  media->PlayVideo(Clip({.frameRate = 30, .frameCount = 1000, .stallAtFrame = 2}), false);
  Frames(1, 1.0 / 30);  // prepared; playing from here
  ASSERT_EQ(events, std::vector<std::string>{"prepared"});
  EXPECT_EQ(media->videoImage()->texture(), media->player()->texture());
  // One frame of 1/30 s is one picture here, so two frames lead from picture 0 to picture 2, where
  // the clip stalls.
  Frames(2, 1.0 / 30);
  ASSERT_EQ(media->player()->frame(), 2);
  Frames(1, 1.0 / 30);  // the first frame that sees the freeze
  Frames(59, 1.0 / 30);
  EXPECT_EQ(Count("complete"), 0) << "59 frozen frames are tolerated";
  EXPECT_TRUE(media->player()->isPlaying());
  Frames(1, 1.0 / 30);
  EXPECT_EQ(Count("complete"), 1) << "at the 60th the video stops";
  EXPECT_FALSE(media->player()->isPlaying());
  // The picture stays frozen for longer than a second stall limit, which shows that the stop is
  // reported once.
  Frames(100, 1.0 / 30);
  EXPECT_EQ(Count("complete"), 1);
}

TEST_F(MediaPlayerTest, TheEndOfAVideoIsCompleteAndANewPlayStopsTheOldSilently) {
  media->PlayVideo(Clip({.frameRate = 10, .frameCount = 5}), false);
  // The first frame prepares the clip and the second shows a further picture, so the clip is
  // replaced well before its five pictures are over.
  Frames(2, 0.1);
  media->PlayVideo(Clip({.frameRate = 10, .frameCount = 3}), false);
  EXPECT_EQ(Count("complete"), 0) << "a new video stops the old one without complete";
  // One frame prepares the second clip and its three pictures take 0.3 s, so six frames of 0.1 s
  // reach the end with some to spare.
  Frames(6, 0.1);
  EXPECT_EQ(events, (std::vector<std::string>{"prepared", "prepared", "complete"}));
  EXPECT_EQ(media->GetFrameCount(), 3u);
  // 3 pictures at 10 per second. The comparison allows for rounding, since 0.3 has no exact binary
  // form.
  EXPECT_DOUBLE_EQ(media->GetDuration(), 0.3);
}

TEST_F(MediaPlayerTest, PauseEndsTheWatchdogAndPlayResumesThePicture) {
  media->PlayVideo(Clip({.frameRate = 30, .frameCount = 100000, .stallAtFrame = 1}), false);
  Frames(2, 1.0 / 30);
  media->Pause();
  EXPECT_FALSE(media->player()->isPlaying());
  EXPECT_TRUE(media->audioPlayer()->isPaused());
  Frames(1, 1.0 / 30);  // the watchdog sees the pause and ends
  // Play() must come after the frame above. The watchdog notices a pause when a frame runs, so
  // resuming earlier would leave it watching a picture that is stuck at frame 1.
  media->Play();
  EXPECT_TRUE(media->audioPlayer()->isPlaying());
  // Far more than the 60 frozen frames that would end the video if the watchdog were still
  // running.
  Frames(200, 1.0 / 30);
  EXPECT_EQ(Count("complete"), 0) << "after a pause nothing watches the picture";
  media->SetFrameIndex(40);
  EXPECT_EQ(media->player()->frame(), 40);
}

TEST_F(MediaPlayerTest, WithoutAudioTrackZeroIsOffAndTheSourceUntouched) {
  engine::GameObject* quiet = engine::GameObject::Create("quiet");
  // The object is inactive while the component is added and its flag cleared, so it is activated
  // with audio already off.
  quiet->SetActive(false);
  auto* silent = quiet->AddComponent<MediaPlayer>();
  silent->_isAudioEnable = false;
  quiet->SetActive(true);
  silent->PlayVideo(Clip({.frameRate = 10, .frameCount = 50}), false);
  Frames(2, 0.1);
  EXPECT_TRUE(silent->player()->isPlaying());
  EXPECT_FALSE(silent->player()->IsAudioTrackEnabled(0));
  EXPECT_EQ(silent->audioPlayer()->clip(), nullptr);
  EXPECT_EQ(silent->audioPlayer()->playCount(), 0);

  // The fixture's own player, with its audio flag untouched, gets the same kind of clip as a
  // contrast.
  media->PlayVideo(Clip({.frameRate = 10, .frameCount = 50}), false);
  Frames(1, 0.1);
  EXPECT_TRUE(media->audioPlayer()->isPlaying()) << "with audio, track 0 plays on the source";
}

TEST_F(MediaPlayerTest, StreamingAssetsNamesAreFilesThereAndUrlsAreTakenAsGiven) {
  // The file holds JSON in place of video data; its frame count of 90 comes back from
  // GetFrameCount() below.
  qvtest::WriteFile(std::filesystem::path(engine::Application::streamingAssetsPath()) / "intro.mp4",
                    R"({"frameRate": 30, "frameCount": 90})");
  media->PlayVideo("intro.mp4", false, MediaPlayer::VideoSourceType::StreamingAssets);
  EXPECT_EQ(media->videoName(), engine::Application::streamingAssetsPath() + "/intro.mp4");
  EXPECT_EQ(media->player()->url(), media->videoName());
  // A file takes an unknown number of frames to prepare, so the loop polls for the first event and
  // gives up after 100 frames.
  for (int i = 0; i < 100 && events.empty(); ++i) Frames(1);
  EXPECT_EQ(events, std::vector<std::string>{"prepared"});
  EXPECT_EQ(media->GetFrameCount(), 90u);

  media->PlayVideo("file:///nowhere/clip.mp4", false, MediaPlayer::VideoSourceType::Url);
  EXPECT_EQ(media->player()->url(), "file:///nowhere/clip.mp4");
  media->PlayVideoByUrl("", false);
  EXPECT_EQ(media->player()->url(), "file:///nowhere/clip.mp4") << "an empty URL does nothing";
}

TEST_F(MediaPlayerTest, AnErrorWhilePreparingIsLoggedAndEndsTheWait) {
  media->PlayVideo(Clip({.frameRate = 30, .frameCount = 10, .prepareError = "codec missing"}), false);
  Frames(3);
  EXPECT_TRUE(log_.Contains("[QVDebug] MediaPlayer Video Error [codec missing]"));
  Frames(3);
  EXPECT_FALSE(media->player()->isPlaying());
  media->PlayVideo(Clip({.frameRate = 30, .frameCount = 10}), false);
  Frames(1);
  // Exactly one event: the failed clip gave neither prepared nor complete, and the second one was
  // prepared as usual.
  EXPECT_EQ(events, std::vector<std::string>{"prepared"}) << "the failed preparation left nothing waiting";
}

TEST_F(MediaPlayerTest, BundleVideosLoadByNameAndAMissingOneIsLogged) {
  // The bundle stores the full asset path, while the player is asked for the part after
  // "Assets/Game/".
  LoadBundle("videos", {{"Assets/Game/video/intro.video", R"({"frameRate": 24, "frameCount": 48})"}});
  media->PlayVideo("video/intro.video", true);
  for (int i = 0; i < 100 && events.empty(); ++i) Frames(1);
  EXPECT_EQ(events, std::vector<std::string>{"prepared"});
  EXPECT_EQ(media->GetFrameCount(), 48u);
  EXPECT_TRUE(media->player()->isLooping());
  EXPECT_NE(media->GetVideoClip("video/intro.video"), nullptr);
  EXPECT_EQ(media->GetVideoClip(""), nullptr);
  // A built-in clip lies under Resources as name plus ".video.json" and is asked for without that
  // ending, as "video/logo".
  qvtest::WriteFile(
      std::filesystem::path(engine::Application::streamingAssetsPath()) / "Resources" / "video" / "logo.video.json",
      R"({"frameRate": 10, "frameCount": 20})");
  VideoClip* logo = media->GetVideoClip("video/logo");
  ASSERT_NE(logo, nullptr) << "not in a bundle: the built-in clip";
  EXPECT_EQ(logo->frameCount(), 20u);
  EXPECT_EQ(media->GetVideoClip("video/none"), nullptr);

  media->PlayVideo("video/missing.video", false);
  Frames(2);
  EXPECT_TRUE(log_.Contains("MediaPlayer video not found [video/missing.video]"));
}

TEST_F(MediaPlayerTest, ADestroyedComponentNeverCallsItsCallbacks) {
  media->PlayVideo(Clip({.frameRate = 10, .frameCount = 2}), false);
  // No frame has run yet, so the component goes while its clip is still waiting to be prepared.
  // The five frames that follow would otherwise be enough for both prepared and complete.
  engine::DestroyImmediate(media);
  Frames(5, 0.1);
  EXPECT_TRUE(events.empty());
}

}  // namespace

namespace {

class MediaPlayerScreenTest : public qvtest::MediaTest {
 protected:
  MediaPlayerScreenTest() { engine::SetUpEngineUI(); }
};

TEST_F(MediaPlayerScreenTest, TheVideoSurfaceShowsOnTheScreen) {
  engine().mutable_app().screenWidth = 32;
  engine().mutable_app().screenHeight = 16;
  engine::GameObject* canvas = engine().CreateGameObject("Canvas");
  canvas->AddComponent<engine::Canvas>();
  engine::GameObject* screen = engine().CreateGameObject("video", canvas->transform());
  auto* rect = screen->AddComponent<engine::RectTransform>();
  // Anchors from 0 to 1 with no size delta stretch the rect over its parent. Screen and clip are
  // both 32 x 16, so one clip pixel lands on one screen pixel and the checks can name exact
  // columns.
  rect->set_anchorMin({0, 0});
  rect->set_anchorMax({1, 1});
  rect->set_sizeDelta({0, 0});
  auto* media = screen->AddComponent<MediaPlayer>();
  VideoClip clip("surface", {.frameRate = 10, .frameCount = 100, .width = 32, .height = 16});
  media->PlayVideo(&clip, false);
  Frames(4, 0.1);  // prepared, then frames 1 to 3
  ASSERT_EQ(media->player()->frame(), 3);
  std::unique_ptr<engine::Texture2D> shot = engine::ReadScreenPixels();
  ASSERT_NE(shot, nullptr);
  const std::vector<uint8_t> png = shot->EncodeToPNG();
  // Saved for a person to look at; no check reads it back.
  qvtest::WriteFile(std::filesystem::path(QV_MEDIA_SHOTS) / "video_surface.png", {png.begin(), png.end()});
  // The frame's test pattern: column 3 lit white, the others in the frame's shade.
  auto at = [&shot](int x, int y) { return &shot->pixels()[(static_cast<size_t>(y) * 32 + x) * 4]; };
  EXPECT_EQ(at(3, 8)[0], 255);
  EXPECT_EQ(at(3, 8)[1], 255);
  // The shade grows with the frame number: 40 + 3 * 13 = 79.
  EXPECT_EQ(at(10, 8)[0], 40 + 3 * 13) << "the shade of frame 3";
  Frames(2, 0.1);
  // Two frames later the picture is frame 5, so the white column is at x = 5. The index picks the
  // second channel of pixel (5, 8).
  EXPECT_EQ(engine::ReadScreenPixels()->pixels()[(8 * 32 + 5) * 4 + 1], 255) << "a later frame moves the column";
}

}  // namespace
