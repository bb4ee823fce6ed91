/*
 * Stores a material's keywords and properties in plain vectors that are searched from the front by
 * name. Setters go through Slot, which finds or appends an entry; getters go through Lookup, whose
 * null for an absent name lets each getter supply its own default. Floats, colours, vectors and
 * textures are separate lists, so one name can hold a value of several kinds at once.
 */
#include "engine/assets/material.h"

#include <algorithm>

namespace engine {

Material::Material(std::string name, std::string_view shaderName)
    : Object(std::move(name)), shader_(Shader::Find(shaderName)) {}

// Passes on only the name, so the shader is looked up again in the current engine's registry; a
// Shader object whose name is not registered there gives the default one.
Material::Material(Shader* shader)
    : Material(shader ? shader->name() : Shader::kDefaultName, shader ? shader->name() : Shader::kDefaultName) {}

// The base is built from the name alone instead of being copied, which gives the copy its own
// identity. A new data member has to be added to this list too, or copies silently lose it.
Material::Material(const Material& source)
    : Object(source.name()),
      shader_(source.shader_),
      keywords_(source.keywords_),
      floats_(source.floats_),
      colors_(source.colors_),
      vectors_(source.vectors_),
      textures_(source.textures_) {}

void Material::set_shader(Shader* shader) { shader_ = shader ? shader : Shader::Find(Shader::kDefaultName); }

const std::string& Material::shaderName() const {
  // A static empty string gives the returned reference something that outlives the call when the
  // shader reference is empty.
  static const std::string none;
  return shader_ ? shader_->name() : none;
}

void Material::EnableKeyword(std::string_view keyword) {
  if (!IsKeywordEnabled(keyword)) keywords_.emplace_back(keyword);
}

void Material::DisableKeyword(std::string_view keyword) {
  std::erase_if(keywords_, [keyword](const std::string& k) { return k == keyword; });
}

bool Material::IsKeywordEnabled(std::string_view keyword) const {
  return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
}

// Taking the list by value keeps it intact through the clear below, even if the caller passes
// shaderKeywords() itself. Adding through EnableKeyword drops repeats: A, B, A becomes A, B.
void Material::set_shaderKeywords(std::vector<std::string> keywords) {
  keywords_.clear();
  for (auto& k : keywords) EnableKeyword(k);
}

template <class V>
const V* Material::Lookup(const std::vector<Property<V>>& list, std::string_view name) {
  for (const auto& p : list)
    if (p.name == name) return &p.value;
  return nullptr;
}

// `initial` is used only when the name is new. The returned reference lasts until the list next
// grows, so callers assign through it at once.
template <class V>
V& Material::Slot(std::vector<Property<V>>& list, std::string_view name, V initial) {
  for (auto& p : list)
    if (p.name == name) return p.value;
  list.push_back({std::string(name), std::move(initial)});
  return list.back().value;
}

bool Material::HasProperty(std::string_view name) const {
  return Lookup(floats_, name) || Lookup(colors_, name) || Lookup(vectors_, name) || Lookup(textures_, name);
}

void Material::SetFloat(std::string_view name, float value) { Slot(floats_, name, 0.f) = value; }
float Material::GetFloat(std::string_view name) const {
  const float* v = Lookup(floats_, name);
  return v ? *v : 0.f;
}

void Material::SetColor(std::string_view name, Color value) { Slot(colors_, name, Color{}) = value; }
Color Material::GetColor(std::string_view name) const {
  const Color* v = Lookup(colors_, name);
  return v ? *v : Color{0, 0, 0, 0};
}

// Differs from GetColor("_Color") when nothing was set: white here, clear black there.
Color Material::color() const {
  const Color* v = Lookup(colors_, "_Color");
  return v ? *v : Color::white();
}

void Material::SetVector(std::string_view name, Vector4 value) { Slot(vectors_, name, Vector4{}) = value; }
Vector4 Material::GetVector(std::string_view name) const {
  const Vector4* v = Lookup(vectors_, name);
  return v ? *v : Vector4{};
}

// Changes one field of the slot, so an offset or scale set earlier stays. A null texture still
// leaves an entry, and HasProperty then reports true.
void Material::SetTexture(std::string_view name, Texture* texture) {
  Slot(textures_, name, TextureSlot{}).texture = texture;
}
Texture* Material::GetTexture(std::string_view name) const {
  const TextureSlot* v = Lookup(textures_, name);
  return v ? v->texture.get() : nullptr;
}

void Material::SetTextureOffset(std::string_view name, Vector2 offset) {
  Slot(textures_, name, TextureSlot{}).offset = offset;
}
Vector2 Material::GetTextureOffset(std::string_view name) const {
  const TextureSlot* v = Lookup(textures_, name);
  return v ? v->offset : Vector2{};
}

void Material::SetTextureScale(std::string_view name, Vector2 scale) {
  Slot(textures_, name, TextureSlot{}).scale = scale;
}
Vector2 Material::GetTextureScale(std::string_view name) const {
  const TextureSlot* v = Lookup(textures_, name);
  return v ? v->scale : Vector2{1, 1};
}

// Replaces the lists instead of merging them: a float set here but absent from `other` is gone
// afterwards.
void Material::CopyPropertiesFromMaterial(const Material& other) {
  if (&other == this) return;
  keywords_ = other.keywords_;
  floats_ = other.floats_;
  colors_ = other.colors_;
  vectors_ = other.vectors_;
  textures_ = other.textures_;
}

}  // namespace engine
