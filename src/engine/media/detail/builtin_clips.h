// The built-in clips of one kind, a module of the current engine: added ones, and packaged
// ones read once from the resource "<name><suffix>" (a JSON description). Internal to the
// media module.
#pragma once

#include <algorithm>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine::detail {

template <class Clip>
class BuiltinClips {
 public:
  explicit BuiltinClips(Engine&) {}
  static BuiltinClips& Current() { return Engine::Current().Module<BuiltinClips>(); }

  // Adds `clip`; one already there of its name is destroyed (its Refs read null).
  Clip* Add(std::unique_ptr<Clip> clip) {
    std::erase_if(clips_, [&](const auto& c) { return c->name() == clip->name(); });
    clips_.push_back(std::move(clip));
    return clips_.back().get();
  }

  // The clip of that name, else the packaged resource read by `read` (a JSON document to a
  // clip, null when it is none; logged then as `kind`); null when neither has it.
  template <class Read>
  Clip* Find(std::string_view name, std::string_view suffix, const char* kind, Read read) {
    for (const auto& clip : clips_)
      if (clip->name() == name) return clip.get();
    std::optional<std::string> packed = Resources::LoadText(std::string(name) + std::string(suffix));
    if (!packed) return nullptr;
    std::unique_ptr<Clip> clip = read(std::string(name), nlohmann::json::parse(*packed, nullptr, false));
    if (!clip) {
      Debug::LogError("built-in clip \"" + std::string(name) + "\" is no " + kind);
      return nullptr;
    }
    return Add(std::move(clip));
  }

 private:
  std::vector<std::unique_ptr<Clip>> clips_;
};

}  // namespace engine::detail
