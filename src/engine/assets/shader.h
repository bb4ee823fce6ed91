// Shaders by name. The engine knows a fixed set of built-in shaders (the UI shaders, their
// advanced, alpha-texture, outline and mask variants, the sprite and skeleton shaders and the
// camera blur);
// the software renderer runs the program each one names. Shaders belong to their engine and
// live as long as it. Main thread only.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/object.h"

namespace engine {

// What the renderer does for a shader (see the renderer's programs for the details).
enum class ShaderProgram {
  UIDefault,      // texture x vertex colour
  UIDefaultETC1,  // the same, alpha from "_AlphaTex" when set
  UIAdvanced,     // keywords "UI_GREY", "UI_GLOW" ("_GlowFactor"), "ALPHA_FLAG" ("_AlphaTex")
  TextOutline,    // glyphs with an outline whose colour and width travel in the vertices
  Mask,           // alpha x "_Mask" (texture offset and scale move and size it)
  MultiMask,      // alpha x "_Mask_1" x "_Mask_2" ...
  Sprite,         // world sprites: texture x vertex colour
  SkeletonTint,   // world skeletons: texture x vertex colour, "ALPHA_FLAG" ("_AlphaTex"), "_Grey" 0..1
  Blur,           // camera blur: the average of a blit's taps
};

class Shader final : public Object {
 public:
  static constexpr const char* kDefaultName = "UI/Default";

  // The built-in shader of `name`. An unknown name gives the default UI shader and logs an error
  // (once per name and engine).
  static Shader* Find(std::string_view name);

  ShaderProgram program() const { return program_; }
  // Whether this machine can run the shader; every built-in one runs on the software renderer.
  bool isSupported() const { return true; }

  Shader(std::string name, ShaderProgram program) : Object(std::move(name)), program_(program) {}

 private:
  ShaderProgram program_;
};

}  // namespace engine
