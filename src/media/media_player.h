// Plays one video at a time into a raw image on its own object, with track 0's sound routed to
// an audio source there. The video is an asset of the loaded bundles, a file of the
// streaming-assets folder or a URL. A playing routine prepares the video (waiting frame by
// frame until the player is ready or reports an error), shows it, and then watches that the
// picture advances: a frame number frozen for `_skipFrameCount` engine frames while the player
// still plays counts as the end. Prepared and complete raise their editor event, then their
// code callback; a player error is logged as a warning and raises the error event with its
// message. Main thread only.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/engine_event.h"
#include "engine/core/routine.h"
#include "engine/media/audio_source.h"
#include "engine/media/video_clip.h"
#include "engine/media/video_player.h"
#include "engine/ui/images/raw_image.h"
#include "services/queue/callback.h"

namespace qv {

class MediaPlayer : public engine::Behaviour {
 public:
  enum class VideoSourceType { AssetBundle = 0, StreamingAssets = 1, Url = 2 };

  // Stores the source and the name; plays the URL it gives, or loads the bundle asset of that
  // name over frames and plays it (a name no bundle holds is logged).
  void PlayVideo(const std::string& videoName, bool isLoop, VideoSourceType videoSource = VideoSourceType::AssetBundle);
  // The same with the player's looping setting and the stored source.
  void PlayVideo(const std::string& videoName);
  // Stops what plays and plays the clip; nothing for no clip.
  void PlayVideo(engine::VideoClip* videoClip, bool isLoop);
  // Stops what plays and plays the URL; nothing for an empty one.
  void PlayVideoByUrl(const std::string& url, bool isLoop);
  // Ends the preparation and the watchdog and stops the player (and its sound); raises nothing.
  void Stop();
  void Pause();
  void Play();
  void SetCompleteListener(Action onComplete) { _onComplete = std::move(onComplete); }
  void SetPreparedListener(Action onPrepared) { _onPrepared = std::move(onPrepared); }
  uint64_t GetFrameCount() { return player()->frameCount(); }
  void SetFrameIndex(int64_t index) { player()->set_frame(index); }
  // Seconds.
  double GetDuration() { return player()->length(); }
  // The clip of a bundle asset of that name, else the built-in one; null for an empty name.
  engine::VideoClip* GetVideoClip(const std::string& videoName);

  // The streaming-assets folder, "/" and the name for that source, else the name as stored.
  std::string videoName() const;
  // The component of the object, found or added at first use.
  engine::VideoPlayer* player();
  engine::AudioSource* audioPlayer();
  engine::RawImage* videoImage();

  VideoSourceType _videoSource = VideoSourceType::AssetBundle;
  std::string _videoName;
  bool _isAudioEnable = true;
  int _skipFrameCount = 60;

  // Editor events; each fires before the code callback of the same moment.
  engine::EngineEvent<>& preparedEvent() { return _preparedEvent; }
  engine::EngineEvent<>& completeEvent() { return _completeEvent; }
  engine::EngineEvent<std::string>& errorEvent() { return _errorEvent; }

  void Awake() override;
  void OnDestroy() override;

 private:
  void StartPlaying(engine::VideoClip* clip, const std::string& url, bool isLoop);
  engine::Routine Playing(engine::Ref<engine::VideoClip> clip, std::string url, bool isLoop);
  void RaisePrepared();
  void RaiseComplete();
  // The editor event, then the code callback it is paired with.
  void Raise(engine::EngineEvent<>& event, Action MediaPlayer::*callback);
  void RaiseError(const std::string& message);

  engine::Ref<engine::VideoPlayer> _player;
  engine::Ref<engine::AudioSource> _audioPlayer;
  engine::Ref<engine::RawImage> _videoImage;
  engine::EngineEvent<> _preparedEvent;
  Action _onPrepared;
  engine::EngineEvent<> _completeEvent;
  Action _onComplete;
  engine::EngineEvent<std::string> _errorEvent;
  // The preparation under way has failed: its wait ends.
  bool _prepareFailed = false;
  int _preparedListener = 0;
  int _loopListener = 0;
  int _errorListener = 0;
};

}  // namespace qv
