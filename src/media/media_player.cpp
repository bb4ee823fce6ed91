/*
 * Plays a video through a coroutine that prepares it, shows its texture and watches its progress.
 * Named videos become a URL or a clip loaded asynchronously, and both ways meet in StartPlaying,
 * which stops the old routine before it starts the new one. The player's events, hooked up in
 * Awake, run beside the routine: an error sets _prepareFailed, which the routine polls, and
 * completion comes either from the loop-point event or from the routine's stall check.
 */
#include "media/media_player.h"

#include "engine/core/facades.h"
#include "engine/core/gameobject.h"
#include "resources/game_res_loader.h"
#include "services/logging/qv_debug.h"

namespace qv {

namespace {

template <class T>
T* FindOrAdd(engine::Ref<T>& cache, engine::GameObject& go) {
  if (T* cached = cache.get()) return cached;
  T* found = go.GetComponent<T>();
  cache = found != nullptr ? found : go.AddComponent<T>();
  return cache.get();
}

}  // namespace

engine::VideoPlayer* MediaPlayer::player() { return FindOrAdd(_player, *gameObject()); }
engine::AudioSource* MediaPlayer::audioPlayer() { return FindOrAdd(_audioPlayer, *gameObject()); }
engine::RawImage* MediaPlayer::videoImage() { return FindOrAdd(_videoImage, *gameObject()); }

std::string MediaPlayer::videoName() const {
  if (_videoSource == VideoSourceType::StreamingAssets)
    return engine::Application::streamingAssetsPath() + "/" + _videoName;
  return _videoName;
}

void MediaPlayer::Awake() {
  engine::VideoPlayer* p = player();
  p->set_playOnAwake(false);
  if (_isAudioEnable) {
    audioPlayer()->set_playOnAwake(false);
    p->set_audioOutputMode(engine::VideoAudioOutputMode::AudioSource);
  }
  // The listeners capture this bare, so OnDestroy has to remove them by the ids kept here.
  _preparedListener = p->prepareCompleted().AddListener([this](engine::VideoPlayer&) { RaisePrepared(); });
  _loopListener = p->loopPointReached().AddListener([this](engine::VideoPlayer&) { RaiseComplete(); });
  _errorListener =
      p->errorReceived().AddListener([this](engine::VideoPlayer&, const std::string& message) { RaiseError(message); });
  // Comes last so that the listeners already hear an error raised while this video prepares.
  if (!_videoName.empty()) PlayVideo(_videoName, p->isLooping(), _videoSource);
}

void MediaPlayer::OnDestroy() {
  _onPrepared = nullptr;
  _onComplete = nullptr;
  // Reads the cached reference, since player() could add a component to the object that is being
  // destroyed.
  if (engine::VideoPlayer* p = _player.get()) {
    p->prepareCompleted().RemoveListener(_preparedListener);
    p->loopPointReached().RemoveListener(_loopListener);
    p->errorReceived().RemoveListener(_errorListener);
  }
}

void MediaPlayer::PlayVideo(const std::string& videoName, bool isLoop, VideoSourceType videoSource) {
  _videoSource = videoSource;
  _videoName = videoName;
  if (videoSource != VideoSourceType::AssetBundle) return PlayVideoByUrl(this->videoName(), isLoop);
  // The load may finish after this component is destroyed, so the callback checks a Ref instead of
  // using this.
  engine::Ref<MediaPlayer> self(this);
  GameResLoader::INSTANCE()->LoadResAsync(videoName, engine::AssetType::Of<engine::VideoClip>(),
                                          [self, videoName, isLoop](engine::Object* asset) {
                                            MediaPlayer* me = self.get();
                                            if (me == nullptr) return;
                                            auto* clip = dynamic_cast<engine::VideoClip*>(asset);
                                            if (clip == nullptr)
                                              QVDebug::LogWarning("MediaPlayer video not found [" + videoName + "]");
                                            me->PlayVideo(clip, isLoop);
                                          });
}

void MediaPlayer::PlayVideo(const std::string& videoName) { PlayVideo(videoName, player()->isLooping(), _videoSource); }

void MediaPlayer::PlayVideo(engine::VideoClip* videoClip, bool isLoop) {
  if (videoClip == nullptr) return;
  StartPlaying(videoClip, {}, isLoop);
}

void MediaPlayer::PlayVideoByUrl(const std::string& url, bool isLoop) {
  if (url.empty()) return;
  StartPlaying(nullptr, url, isLoop);
}

void MediaPlayer::StartPlaying(engine::VideoClip* clip, const std::string& url, bool isLoop) {
  // Stop ends all coroutines of this component, so it must come before the new one starts.
  Stop();
  StartCoroutine(Playing(clip, url, isLoop));
}

void MediaPlayer::Stop() {
  StopAllCoroutines();
  player()->Stop();
  if (_isAudioEnable) audioPlayer()->Stop();
}

void MediaPlayer::Pause() {
  player()->Pause();
  if (_isAudioEnable) audioPlayer()->Pause();
}

void MediaPlayer::Play() {
  player()->Play();
  if (!_isAudioEnable) return;
  engine::AudioSource* sound = audioPlayer();
  if (sound->isPaused()) {
    sound->UnPause();
  } else {
    sound->Play();
  }
}

engine::VideoClip* MediaPlayer::GetVideoClip(const std::string& videoName) {
  if (videoName.empty()) return nullptr;
  if (auto* clip = GameResLoader::INSTANCE()->LoadRes<engine::VideoClip>(videoName)) return clip;
  return engine::BuiltinVideoClips::Find(videoName);
}

// The parameters are taken by value because the routine can outlive the call that started it, and
// the empty url that PlayVideo passes is a temporary.
engine::Routine MediaPlayer::Playing(engine::Ref<engine::VideoClip> clip, std::string url, bool isLoop) {
  engine::VideoPlayer* p = player();
  if (url.empty()) {
    p->set_source(engine::VideoSource::VideoClip);
    p->set_clip(clip.get());
  } else {
    p->set_source(engine::VideoSource::Url);
    p->set_url(url);
  }
  p->set_isLooping(isLoop);
  p->set_waitForFirstFrame(true);
  p->EnableAudioTrack(0, _isAudioEnable);
  if (_isAudioEnable) p->SetTargetAudioSource(0, audioPlayer());

  // Cleared before Prepare, so an error left by an earlier video does not end this wait, while one
  // raised by Prepare itself still does.
  _prepareFailed = false;
  p->Prepare();
  // An error ends the wait: a video that cannot be prepared must not hold the routine for ever.
  while (!p->isPrepared()) {
    if (_prepareFailed) co_return;
    co_await engine::NextFrame{};
  }
  videoImage()->set_texture(p->texture());
  p->Play();
  if (_isAudioEnable) audioPlayer()->Play();

  int64_t shown = p->frame();
  int stallMark = 0;
  while (p->isPlaying()) {
    if (p->frame() != shown) {
      shown = p->frame();
      stallMark = 0;
    } else if (stallMark == 0) {
      // Notes the engine frame at which the picture was first seen standing still. Noted at 1000
      // with _skipFrameCount 60, the stall ends playback at 1060 unless a new picture sets the
      // mark back to 0.
      stallMark = engine::Time::frameCount();
    } else if (engine::Time::frameCount() - stallMark >= _skipFrameCount) {
      // Stop comes first: a complete callback may start another video, which a later Stop would
      // end at once.
      Stop();
      RaiseComplete();
      co_return;
    }
    co_await engine::NextFrame{};
  }
}

void MediaPlayer::RaisePrepared() {
  if (_onPrepared) _onPrepared();
}

void MediaPlayer::RaiseComplete() {
  if (_onComplete) _onComplete();
}

void MediaPlayer::RaiseError(const std::string& message) {
  // Playing polls this only while it prepares; an error during playback is logged and does not end
  // the routine through this flag.
  _prepareFailed = true;
  QVDebug::LogWarning("MediaPlayer Video Error [" + message + "]");
}

}  // namespace qv
