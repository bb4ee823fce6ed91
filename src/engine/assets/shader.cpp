/*
 * Creates the built-in shaders for each engine and finds them by name. Shader::Find forwards to
 * the current engine's registry, which owns the shaders and answers an unknown name with the
 * default one.
 */
#include "engine/assets/shader.h"

#include <memory>
#include <set>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace engine {

namespace {

// The shaders of one engine, made when it first looks one up.
class ShaderRegistry {
 public:
  explicit ShaderRegistry(Engine&) {
    // The default shader must stay first, because Find falls back to the front of the list.
    // Several names may share one program, as the two advanced UI shaders do.
    const std::pair<const char*, ShaderProgram> builtIns[] = {
        {Shader::kDefaultName, ShaderProgram::UIDefault},   {"UI/DefaultETC1", ShaderProgram::UIDefaultETC1},
        {"UI/Default-Advanced", ShaderProgram::UIAdvanced}, {"UI/DefaultETC1-Advanced", ShaderProgram::UIAdvanced},
        {"UI/UI-Text-OutLine", ShaderProgram::TextOutline}, {"UI/UI-Mask", ShaderProgram::Mask},
        {"UI/UI-Mask-2", ShaderProgram::MultiMask},         {"Sprites/Default", ShaderProgram::Sprite},
        {"Skeleton/Tint", ShaderProgram::SkeletonTint},     {"Hidden/CameraBlur", ShaderProgram::Blur},
    };
    for (const auto& [name, program] : builtIns) shaders_.push_back(std::make_unique<Shader>(name, program));
  }

  Shader* Find(std::string_view name) {
    for (const auto& s : shaders_)
      if (s->name() == name) return s.get();
    // The insertion succeeds only the first time a name is missing, which limits the log to one
    // error for each name.
    if (reported_.emplace(name).second) {
      Debug::LogError("Shader \"" + std::string(name) + "\" not found; using " + Shader::kDefaultName);
    }
    return shaders_.front().get();
  }

 private:
  std::vector<std::unique_ptr<Shader>> shaders_;
  std::set<std::string, std::less<>> reported_;
};

}  // namespace

Shader* Shader::Find(std::string_view name) { return Engine::Current().Module<ShaderRegistry>().Find(name); }

}  // namespace engine
