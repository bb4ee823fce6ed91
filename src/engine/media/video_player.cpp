/*
 * Runs a video clip as a small state machine driven by Update: idle, preparing, prepared, then
 * playing or paused. Prepare and Play only set flags and perhaps send a web request; Update polls
 * that request, finishes the preparation and afterwards advances the time and paints frames.
 * Changing the source, clip or URL goes through Stop, which drops the request, the clip read from
 * a URL and the position. Listeners are called after the state they may want to change has been
 * updated.
 */
#include "engine/media/video_player.h"

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

#include "engine/core/facades.h"
#include "engine/web/web_request.h"

namespace engine {

VideoPlayer::~VideoPlayer() = default;

void VideoPlayer::set_source(VideoSource s) {
  // Setting the present value again must not interrupt playback; the clip and URL setters do the
  // same.
  if (s == source_) return;
  Stop();
  source_ = s;
}

void VideoPlayer::set_clip(VideoClip* clip) {
  if (clip_.get() == clip) return;
  Stop();
  clip_ = clip;
}

void VideoPlayer::set_url(std::string url) {
  if (url == url_) return;
  Stop();
  url_ = std::move(url);
}

void VideoPlayer::EnableAudioTrack(uint16_t track, bool on) {
  // FinishPrepare reads the switch and the target source, so a change after preparing counts from
  // the next prepare.
  if (track == 0) audio_track_on_ = on;
}

void VideoPlayer::SetTargetAudioSource(uint16_t track, AudioSource* source) {
  if (track == 0) audio_target_ = source;
}

uint64_t VideoPlayer::frameCount() const {
  const VideoClip* c = playing_clip();
  return c != nullptr ? c->frameCount() : 0;
}

double VideoPlayer::frameRate() const {
  const VideoClip* c = playing_clip();
  return c != nullptr ? c->frameRate() : 0;
}

double VideoPlayer::length() const {
  const VideoClip* c = playing_clip();
  return c != nullptr ? c->length() : 0;
}

const VideoClip* VideoPlayer::playing_clip() const {
  // In URL mode this stays null until PollUrl has read a description, so the counts and length
  // report 0 until then.
  return source_ == VideoSource::Url ? url_clip_.get() : clip_.get();
}

void VideoPlayer::Prepare() {
  if (prepared_ || preparing_) return;
  BeginPrepare();
}

void VideoPlayer::BeginPrepare() {
  preparing_ = true;
  // An empty URL still leaves `preparing_` set, so that the next Update reports the failure
  // through PollUrl.
  if (source_ != VideoSource::Url || url_.empty()) return;
  // A bare path names a file.
  std::string address = url_.find("://") == std::string::npos ? "file://" + url_ : url_;
  request_ = WebRequest::Get(std::move(address));
  request_->SendWebRequest();
}

void VideoPlayer::Play() {
  if (!prepared_) {
    // Remembered even when a preparation is already running, where Prepare itself does nothing.
    play_when_prepared_ = true;
    Prepare();
    return;
  }
  playing_ = true;
  paused_ = false;
}

void VideoPlayer::Pause() {
  if (!playing_) return;
  playing_ = false;
  paused_ = true;
}

void VideoPlayer::Stop() {
  preparing_ = false;
  prepared_ = false;
  play_when_prepared_ = false;
  playing_ = false;
  paused_ = false;
  frame_ = -1;
  time_ = 0;
  request_.reset();
  url_clip_.reset();
}

void VideoPlayer::set_frame(int64_t f) {
  const VideoClip* c = playing_clip();
  // The zero check also keeps clamp from getting an upper bound of -1, below its lower one.
  if (!prepared_ || c == nullptr || c->frameCount() == 0) return;
  // With 90 frames at 30 per second, seeking to 45 gives time 1.5, and seeking to 200 shows frame
  // 89.
  f = std::clamp<int64_t>(f, 0, static_cast<int64_t>(c->frameCount()) - 1);
  time_ = static_cast<double>(f) / c->frameRate();
  ShowFrame(f);
}

void VideoPlayer::OnEnable() {
  if (play_on_awake_) Play();
}

void VideoPlayer::Fail(const std::string& message) {
  // The flags are cleared before the listeners run, so a listener can start a new preparation that
  // this call won't undo.
  preparing_ = false;
  play_when_prepared_ = false;
  request_.reset();
  error_received_.Invoke(*this, message);
}

void VideoPlayer::PollUrl() {
  if (url_.empty()) return Fail("No URL to play");
  if (!request_ || request_->result() == WebRequest::Result::InProgress) return;
  // The local pointer keeps the request alive while its text is parsed, and the emptied member
  // marks it as consumed.
  std::shared_ptr<WebRequest> request = std::move(request_);
  if (request->result() != WebRequest::Result::Success) return Fail("Cannot read " + url_ + ": " + request->error());
  const std::string_view text = request->downloadHandler()->text();
  VideoClipInfo info;
  std::string error;
  if (!VideoClip::ReadInfo(nlohmann::json::parse(text, nullptr, false), info, error))
    return Fail("Cannot play " + url_ + ": " + error);
  url_clip_ = std::make_unique<VideoClip>(url_, std::move(info));
}

void VideoPlayer::FinishPrepare() {
  const VideoClip* c = playing_clip();
  if (c == nullptr) return Fail("No clip to play");
  if (!c->info().prepareError.empty()) return Fail(c->info().prepareError);
  preparing_ = false;
  prepared_ = true;
  // RenderTexture mode without a target also falls to the player's own texture, sized from the
  // clip.
  if (render_mode_ == VideoRenderMode::RenderTexture && target_texture_) {
    output_ = target_texture_.get();
  } else {
    own_output_ = std::make_unique<RenderTexture>(c->width(), c->height());
    output_ = own_output_.get();
  }
  if (audio_mode_ == VideoAudioOutputMode::AudioSource && audio_track_on_ && audio_target_) {
    sound_ = std::make_unique<AudioClip>(c->name() + ".audio", c->length());
    audio_target_->set_clip(sound_.get());
  }
  time_ = 0;
  // Stop left the frame at -1, so frame 0 counts as new and is painted.
  ShowFrame(0);
  prepare_completed_.Invoke(*this);
  // Tested after the listeners have run: one that calls Stop clears the flag and thereby cancels
  // the pending start.
  if (play_when_prepared_) {
    play_when_prepared_ = false;
    Play();
  }
}

void VideoPlayer::Update() {
  if (preparing_) {
    if (source_ == VideoSource::Url && !url_clip_) PollUrl();
    // PollUrl may just have failed and cleared `preparing_`, or have made the clip, which is then
    // finished in this same update.
    if (preparing_ && playing_clip() != nullptr) FinishPrepare();
    return;
  }
  const VideoClip* c = playing_clip();
  if (!playing_ || c == nullptr) return;
  const int64_t stall = c->info().stallAtFrame;
  if (stall >= 0 && frame_ >= stall) return;  // the decoder is stuck: nothing advances
  time_ += Time::unscaledDeltaTime();
  const auto count = static_cast<int64_t>(c->frameCount());
  auto next = static_cast<int64_t>(std::floor(time_ * c->frameRate()));
  if (next < count) {
    // A long step is cut back to the stall frame, so the picture freezes exactly there.
    ShowFrame(stall >= 0 ? std::min(next, stall) : next);
    return;
  }
  // For 90 frames at 30 per second, time 3.25 gives frame 97, past the end; the remainder 0.25
  // shows frame 7. A clip without frames stops here even when looping.
  if (looping_ && count > 0) {
    time_ = std::fmod(time_, c->length());
    ShowFrame(static_cast<int64_t>(std::floor(time_ * c->frameRate())));
  } else {
    playing_ = false;
  }
  loop_point_reached_.Invoke(*this);
}

void VideoPlayer::ShowFrame(int64_t f) {
  // The number is recorded even without a usable texture, so a repeated frame is not painted
  // later.
  if (f == frame_) return;
  frame_ = f;
  RenderTexture* out = output_.get();
  if (out == nullptr || !out->IsCreated()) return;
  // The test pattern: a shade that changes with every frame and a bright column that walks
  // across the picture, so that screenshots tell frames apart.
  const int w = out->width();
  const int h = out->height();
  // The shade stays within 40 to 199: frame 13 gives 40 + 169 % 160 = 49. Since 13 and 160 share
  // no factor, it repeats only after 160 frames.
  const auto shade = static_cast<uint8_t>(40 + (f * 13) % 160);
  const int column = static_cast<int>(f % w);
  std::vector<uint8_t>& px = out->pixels();
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      uint8_t* p = &px[(static_cast<size_t>(y) * w + x) * 4];
      const bool lit = x == column;
      p[0] = lit ? 255 : shade;
      p[1] = lit ? 255 : static_cast<uint8_t>(255 - shade);
      // The blue ramp runs from 0 in the first row to 255 in the last; max() avoids dividing by
      // zero for a single row.
      p[2] = lit ? 255 : static_cast<uint8_t>(y * 255 / std::max(1, h - 1));
      p[3] = 255;
    }
  }
}

}  // namespace engine
