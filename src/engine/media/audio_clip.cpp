#include "engine/media/audio_clip.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/core/engine.h"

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
  return nullptr;
}

}  // namespace engine
