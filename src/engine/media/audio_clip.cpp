/*
 * Registers and looks up built-in audio clips through the current clip store, building a packaged
 * clip from its JSON header when asked for one.
 */
#include "engine/media/audio_clip.h"

#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/media/detail/builtin_clips.h"

namespace engine {

AudioClip* BuiltinAudioClips::Add(std::string name, double length) {
  return detail::BuiltinClips<AudioClip>::Current().Add(std::make_unique<AudioClip>(std::move(name), length));
}

AudioClip* BuiltinAudioClips::Find(std::string_view name) {
  // A packaged clip: its header as the packager wrote it.
  return detail::BuiltinClips<AudioClip>::Current().Find(
      name, ".audio", "audio clip", [](std::string clipName, const nlohmann::json& doc) -> std::unique_ptr<AudioClip> {
        // A document that is not an object yields end() too, so one test rejects both cases.
        const auto length = doc.is_object() ? doc.find("length") : doc.end();
        if (length == doc.end() || !length->is_number()) return nullptr;
        // Only the length is taken; frequency and channels keep the constructor's defaults, and a
        // negative length becomes 0.
        return std::make_unique<AudioClip>(std::move(clipName), length->get<double>());
      });
}

}  // namespace engine
