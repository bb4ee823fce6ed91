// A material: the shader it renders with, the shader keywords enabled on it and its properties
// (floats, colours, vectors, textures with their offset and scale), all by name. Materials are
// assets: the engine owns them (engine::NewAsset), everyone else holds a Ref. A copy is a new
// material with a new instance id. Main thread only, like every asset.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/assets/shader.h"
#include "engine/assets/texture.h"
#include "engine/core/math.h"
#include "engine/core/object.h"

namespace engine {

class Material final : public Object {
 public:
  // A material of the shader found by name (Shader::Find: an unknown name gives the default).
  Material(std::string name, std::string_view shaderName);
  // A material of `shader`, named after it; a null shader means the default UI shader.
  explicit Material(Shader* shader);
  // A copy of `source`: its shader, keywords and properties.
  Material(const Material& source);
  Material& operator=(const Material&) = delete;

  Shader* shader() const { return shader_.get(); }
  void set_shader(Shader* shader);
  const std::string& shaderName() const;

  // Enables a keyword of the shader; enabling one twice keeps one entry.
  void EnableKeyword(std::string_view keyword);
  void DisableKeyword(std::string_view keyword);
  bool IsKeywordEnabled(std::string_view keyword) const;
  // The enabled keywords, in the order they were first enabled.
  const std::vector<std::string>& shaderKeywords() const { return keywords_; }
  void set_shaderKeywords(std::vector<std::string> keywords);

  // Properties by name. Reading one that was never set gives 0, clear black, zero, none, offset
  // (0, 0) and scale (1, 1).
  bool HasProperty(std::string_view name) const;
  void SetFloat(std::string_view name, float value);
  float GetFloat(std::string_view name) const;
  void SetInt(std::string_view name, int value) { SetFloat(name, static_cast<float>(value)); }
  int GetInt(std::string_view name) const { return static_cast<int>(GetFloat(name)); }
  void SetColor(std::string_view name, Color value);
  Color GetColor(std::string_view name) const;
  void SetVector(std::string_view name, Vector4 value);
  Vector4 GetVector(std::string_view name) const;
  void SetTexture(std::string_view name, Texture* texture);
  Texture* GetTexture(std::string_view name) const;
  void SetTextureOffset(std::string_view name, Vector2 offset);
  Vector2 GetTextureOffset(std::string_view name) const;
  void SetTextureScale(std::string_view name, Vector2 scale);
  Vector2 GetTextureScale(std::string_view name) const;

  // "_Color" (white when never set) and "_MainTex".
  Color color() const;
  void set_color(Color c) { SetColor("_Color", c); }
  Texture* mainTexture() const { return GetTexture("_MainTex"); }
  void set_mainTexture(Texture* t) { SetTexture("_MainTex", t); }

  // Takes every property and keyword of `other` (the shader stays).
  void CopyPropertiesFromMaterial(const Material& other);

 private:
  template <class V>
  struct Property {
    std::string name;
    V value;
  };
  struct TextureSlot {
    Ref<Texture> texture;
    Vector2 offset;
    Vector2 scale{1, 1};
  };
  template <class V>
  static const V* Lookup(const std::vector<Property<V>>& list, std::string_view name);
  template <class V>
  static V& Slot(std::vector<Property<V>>& list, std::string_view name, V initial);

  Ref<Shader> shader_;
  std::vector<std::string> keywords_;
  std::vector<Property<float>> floats_;
  std::vector<Property<Color>> colors_;
  std::vector<Property<Vector4>> vectors_;
  std::vector<Property<TextureSlot>> textures_;
};

}  // namespace engine
