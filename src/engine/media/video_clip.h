// Video clips: a picture size, a frame rate and a frame count. The headless engine decodes
// nothing; players step frame numbers on the engine clock and paint each frame's test pattern.
// In bundles a clip is stored as kind "video", a JSON object
//   {"frameRate": 30, "frameCount": 90, "width": 64, "height": 36,
//    "stallAtFrame": 40,           (optional: the picture freezes there while the clip plays)
//    "prepareError": "text"}       (optional: preparing fails with that message)
// which is also what a URL or a streaming-assets file of a video holds. Main thread only.
#pragma once

#include <cstdint>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>

#include "engine/core/object.h"

namespace engine {

struct VideoClipInfo {
  double frameRate = 30;
  uint64_t frameCount = 0;
  int width = 16;
  int height = 16;
  int64_t stallAtFrame = -1;   // -1: never stalls
  std::string prepareError{};  // empty: the clip prepares; "{}" lets designated initializers leave it out
};

class VideoClip final : public Object {
 public:
  static constexpr std::string_view kAssetKind = "video";
  // Largest picture side; larger ones are refused when read.
  static constexpr int kMaxSide = 4096;

  VideoClip(std::string name, VideoClipInfo info) : Object(std::move(name)), info_(std::move(info)) {}

  // The description in `document`; false (with `error`) for a shape that is not one, a frame
  // rate that is not positive, or a size outside 1..kMaxSide.
  static bool ReadInfo(const nlohmann::json& document, VideoClipInfo& out, std::string& error);

  const VideoClipInfo& info() const { return info_; }
  double frameRate() const { return info_.frameRate; }
  uint64_t frameCount() const { return info_.frameCount; }
  int width() const { return info_.width; }
  int height() const { return info_.height; }
  // Seconds.
  double length() const { return static_cast<double>(info_.frameCount) / info_.frameRate; }

 private:
  VideoClipInfo info_;
};

// The video clips that ship with the application, found by name: added ones, else the packaged
// resource "<name>.video" (a clip description). They belong to the current engine.
class BuiltinVideoClips {
 public:
  // Adds a clip under `name`; a clip already there of that name is destroyed.
  static VideoClip* Add(std::string name, VideoClipInfo info);
  // The clip of that name, or null (a resource that is no clip description is logged).
  static VideoClip* Find(std::string_view name);
};

}  // namespace engine
