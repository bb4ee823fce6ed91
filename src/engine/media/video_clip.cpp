#include "engine/media/video_clip.h"

#include <nlohmann/json.hpp>
#include <stdexcept>

namespace engine {

bool VideoClip::ReadInfo(const nlohmann::json& document, VideoClipInfo& out, std::string& error) {
  try {
    if (!document.is_object()) throw std::invalid_argument("not a JSON object");
    VideoClipInfo info;
    info.frameRate = document.at("frameRate").get<double>();
    const nlohmann::json& frames = document.at("frameCount");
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

}  // namespace engine
