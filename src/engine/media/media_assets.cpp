/*
 * Turns stored clip descriptions into engine objects, and WAV headers into such descriptions.
 * Registration binds each clip kind to a decoder, which parses the payload as JSON and returns
 * null with an error when the shape is wrong. PackWavClip writes the same three keys that
 * DecodeAudio reads, so their names must change together.
 */
#include "engine/media/media_assets.h"

#include <memory>
#include <nlohmann/json.hpp>

#include "engine/assets/asset_type.h"
#include "engine/media/audio_clip.h"
#include "engine/media/video_clip.h"
#include "engine/media/wav_header.h"

namespace engine {

namespace {

std::unique_ptr<Object> DecodeAudio(AssetPayload&& payload, const AssetType&, std::string& error) {
  // With exceptions off, malformed text gives a discarded value, which is no object and so ends in
  // the error below.
  const nlohmann::json doc = nlohmann::json::parse(payload.bytes.begin(), payload.bytes.end(), nullptr, false);
  const auto length = doc.is_object() ? doc.find("length") : doc.end();
  if (length == doc.end() || !length->is_number() || length->get<double>() < 0) {
    error = "not an audio clip";
    return nullptr;
  }
  // An absent key takes its default, but one of the wrong type, such as a text frequency, makes
  // value() throw.
  try {
    return std::make_unique<AudioClip>(std::move(payload.name), length->get<double>(), doc.value("frequency", 44100),
                                       doc.value("channels", 1));
  } catch (const nlohmann::json::exception&) {
    error = "not an audio clip";
    return nullptr;
  }
}

std::unique_ptr<Object> DecodeVideo(AssetPayload&& payload, const AssetType&, std::string& error) {
  const nlohmann::json doc = nlohmann::json::parse(payload.bytes.begin(), payload.bytes.end(), nullptr, false);
  VideoClipInfo info;
  if (!VideoClip::ReadInfo(doc, info, error)) return nullptr;
  return std::make_unique<VideoClip>(std::move(payload.name), std::move(info));
}

}  // namespace

void RegisterMediaAssetKinds() {
  RegisterAssetDecoder(std::string(AudioClip::kAssetKind), &DecodeAudio);
  RegisterAssetDecoder(std::string(VideoClip::kAssetKind), &DecodeVideo);
}

bool PackWavClip(std::span<const uint8_t> wav, std::vector<uint8_t>& payload, std::string& error) {
  WavInfo info;
  if (!ReadWavHeader(wav, info, error)) return false;
  // For example, 88200 mono samples at 44100 Hz are stored as length 2.0, frequency 44100 and
  // channels 1.
  const std::string text =
      nlohmann::json{{"length", info.length()}, {"frequency", info.frequency}, {"channels", info.channels}}.dump();
  payload.assign(text.begin(), text.end());
  return true;
}

}  // namespace engine
