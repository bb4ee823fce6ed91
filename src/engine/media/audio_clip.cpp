#include "engine/media/audio_clip.h"

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {
namespace {

struct ClipLibrary {
  explicit ClipLibrary(Engine&) {}
  std::vector<std::unique_ptr<AudioClip>> clips;
};

ClipLibrary& Library() { return Engine::Current().Module<ClipLibrary>(); }

}  // namespace

AudioClip* BuiltinAudioClips::Add(std::string name, double length) {
  auto& clips = Library().clips;
  std::erase_if(clips, [&](const auto& clip) { return clip->name() == name; });
  clips.push_back(std::make_unique<AudioClip>(std::move(name), length));
  return clips.back().get();
}

AudioClip* BuiltinAudioClips::Find(std::string_view name) {
  for (const auto& clip : Library().clips)
    if (clip->name() == name) return clip.get();
  // A packaged clip: its header as the packager wrote it, read once.
  std::optional<std::string> packed = Resources::LoadText(std::string(name) + ".audio");
  if (!packed) return nullptr;
  const nlohmann::json doc = nlohmann::json::parse(*packed, nullptr, false);
  const auto length = doc.is_object() ? doc.find("length") : doc.end();
  if (length == doc.end() || !length->is_number()) {
    Debug::LogError("built-in clip \"" + std::string(name) + "\" is no audio clip");
    return nullptr;
  }
  return Add(std::string(name), length->get<double>());
}

}  // namespace engine
