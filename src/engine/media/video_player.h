// A video player on a scene object: plays a clip, or the clip description that a URL (or a
// path, read as a file) gives, through the engine's web requests. Prepare loads and readies the
// picture; Play starts it (preparing first when needed). The player steps its frame number on
// the engine's unscaled clock and paints each new frame's test pattern into its output texture
// (the target render texture in RenderTexture mode, else one of its own), so screenshots show
// the video's surface. Track 0's audio goes to a target audio source in AudioSource mode: the
// source gets a clip as long as the video. Notifications: prepare completed, loop point
// reached (the end of every pass, looping or not) and error received (a clip whose description
// says so, a URL that cannot be read or holds no clip). Main thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/media/audio_source.h"
#include "engine/media/video_clip.h"
#include "engine/ui/camera/render_texture.h"

namespace engine {

class WebRequest;

// Listeners of one player notification, called in the order added.
template <class... A>
class VideoNotification {
 public:
  // Returns an id for RemoveListener.
  int AddListener(std::function<void(A...)> listener) {
    listeners_.emplace_back(next_id_, std::move(listener));
    return next_id_++;
  }
  void RemoveListener(int id) {
    std::erase_if(listeners_, [id](const auto& l) { return l.first == id; });
  }
  // Runs the listeners present when it starts, whatever they add or remove.
  void Invoke(A... args) {
    auto listeners = listeners_;
    for (auto& [id, listener] : listeners) listener(args...);
  }

 private:
  std::vector<std::pair<int, std::function<void(A...)>>> listeners_;
  int next_id_ = 1;
};

enum class VideoSource { VideoClip = 0, Url = 1 };
enum class VideoRenderMode { RenderTexture = 2, APIOnly = 4 };
enum class VideoAudioOutputMode { None = 0, AudioSource = 1 };

class VideoPlayer final : public Behaviour {
 public:
  ~VideoPlayer() override;

  VideoSource source() const { return source_; }
  void set_source(VideoSource s);
  VideoClip* clip() const { return clip_.get(); }
  void set_clip(VideoClip* clip);
  const std::string& url() const { return url_; }
  void set_url(std::string url);
  bool isLooping() const { return looping_; }
  void set_isLooping(bool on) { looping_ = on; }
  bool waitForFirstFrame() const { return wait_first_frame_; }
  void set_waitForFirstFrame(bool on) { wait_first_frame_ = on; }
  bool playOnAwake() const { return play_on_awake_; }
  void set_playOnAwake(bool on) { play_on_awake_ = on; }

  VideoAudioOutputMode audioOutputMode() const { return audio_mode_; }
  void set_audioOutputMode(VideoAudioOutputMode m) { audio_mode_ = m; }
  // Only track 0 carries sound; other tracks are ignored.
  void EnableAudioTrack(uint16_t track, bool on);
  bool IsAudioTrackEnabled(uint16_t track) const { return track == 0 && audio_track_on_; }
  void SetTargetAudioSource(uint16_t track, AudioSource* source);
  AudioSource* GetTargetAudioSource(uint16_t track) const { return track == 0 ? audio_target_.get() : nullptr; }

  VideoRenderMode renderMode() const { return render_mode_; }
  void set_renderMode(VideoRenderMode m) { render_mode_ = m; }
  RenderTexture* targetTexture() const { return target_texture_.get(); }
  void set_targetTexture(RenderTexture* t) { target_texture_ = t; }
  // The texture the frames are painted into; null until prepared.
  RenderTexture* texture() const { return output_.get(); }

  void Prepare();
  bool isPrepared() const { return prepared_; }
  void Play();
  void Pause();
  // Ends playback and forgets the prepared picture.
  void Stop();
  bool isPlaying() const { return playing_; }
  bool isPaused() const { return paused_; }

  // The frame shown; -1 when none is.
  int64_t frame() const { return frame_; }
  // Seeks to `f` (clamped to the clip) once prepared.
  void set_frame(int64_t f);
  uint64_t frameCount() const;
  double frameRate() const;
  // Seconds.
  double length() const;
  double time() const { return time_; }

  VideoNotification<VideoPlayer&>& prepareCompleted() { return prepare_completed_; }
  VideoNotification<VideoPlayer&>& loopPointReached() { return loop_point_reached_; }
  VideoNotification<VideoPlayer&, const std::string&>& errorReceived() { return error_received_; }

  void OnEnable() override;
  void Update() override;

 private:
  // The clip being played: the asset, or the one a URL described.
  const VideoClip* playing_clip() const;
  void BeginPrepare();
  void FinishPrepare();
  void Fail(const std::string& message);
  void PollUrl();
  void ShowFrame(int64_t f);

  VideoSource source_ = VideoSource::VideoClip;
  Ref<VideoClip> clip_;
  std::string url_;
  bool looping_ = false;
  bool wait_first_frame_ = true;
  bool play_on_awake_ = true;
  VideoAudioOutputMode audio_mode_ = VideoAudioOutputMode::AudioSource;
  bool audio_track_on_ = true;
  Ref<AudioSource> audio_target_;
  VideoRenderMode render_mode_ = VideoRenderMode::APIOnly;
  Ref<RenderTexture> target_texture_;

  bool preparing_ = false;
  bool prepared_ = false;
  bool play_when_prepared_ = false;
  bool playing_ = false;
  bool paused_ = false;
  int64_t frame_ = -1;
  double time_ = 0;
  std::shared_ptr<WebRequest> request_;
  std::unique_ptr<VideoClip> url_clip_;
  std::unique_ptr<RenderTexture> own_output_;
  Ref<RenderTexture> output_;
  std::unique_ptr<AudioClip> sound_;

  VideoNotification<VideoPlayer&> prepare_completed_;
  VideoNotification<VideoPlayer&> loop_point_reached_;
  VideoNotification<VideoPlayer&, const std::string&> error_received_;
};

}  // namespace engine
