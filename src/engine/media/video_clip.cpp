/*
 * Checks JSON clip descriptions and gives access to the named video clips of the current engine.
 * Adding and finding both go through the engine's BuiltinClips module, so a packaged clip found
 * once is stored there and later lookups return the same object.
 */
#include "engine/media/video_clip.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>

#include "engine/media/detail/builtin_clips.h"

namespace engine {

// Fields collect in a local value and reach `out` only after the last check, so a refused document
// leaves `out` as it was. Missing required keys and wrong types throw from the JSON library into
// the same handler as the explicit checks.
bool VideoClip::ReadInfo(const nlohmann::json& document, VideoClipInfo& out, std::string& error) {
  try {
    if (!document.is_object()) throw std::invalid_argument("not a JSON object");
    VideoClipInfo info;
    info.frameRate = document.at("frameRate").get<double>();
    const nlohmann::json& frames = document.at("frameCount");
    // A parsed 90 passes, while -1 and 90.0 are refused rather than converted.
    if (!frames.is_number_unsigned()) throw std::invalid_argument("frame count not a whole number");
    info.frameCount = frames.get<uint64_t>();
    info.width = document.value("width", info.width);
    info.height = document.value("height", info.height);
    info.stallAtFrame = document.value("stallAtFrame", info.stallAtFrame);
    info.prepareError = document.value("prepareError", std::string());
    if (!(info.frameRate > 0)) throw std::invalid_argument("frame rate not positive");
    if (info.width < 1 || info.height < 1 || info.width > kMaxSide || info.height > kMaxSide)
      throw std::invalid_argument("picture size out of range");
    out = std::move(info);
    return true;
  } catch (const std::exception& e) {
    error = std::string("not a video clip: ") + e.what();
    return false;
  }
}

VideoClip* BuiltinVideoClips::Add(std::string name, VideoClipInfo info) {
  return detail::BuiltinClips<VideoClip>::Current().Add(std::make_unique<VideoClip>(std::move(name), std::move(info)));
}

VideoClip* BuiltinVideoClips::Find(std::string_view name) {
  return detail::BuiltinClips<VideoClip>::Current().Find(
      name, ".video", "video clip", [](std::string clipName, const nlohmann::json& doc) -> std::unique_ptr<VideoClip> {
        VideoClipInfo info;
        std::string error;
        // The error text is dropped here; null makes the shared lookup log the name and store
        // nothing.
        if (!VideoClip::ReadInfo(doc, info, error)) return nullptr;
        return std::make_unique<VideoClip>(std::move(clipName), std::move(info));
      });
}

}  // namespace engine
