// Asset kinds and types. A bundle entry records the kind its payload decodes as ("text",
// "texture", "template", "data", "manifest"); a load names the C++ type it wants, and an entry
// whose kind cannot give that type loads as none. New asset classes declare
// `static constexpr std::string_view kAssetKind` and register a decoder for that kind.
// Registration happens at start-up on the main thread; look-ups are read-only afterwards.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/assets/resources.h"
#include "engine/core/object.h"
#include "engine/core/template.h"

namespace engine {

class AssetType;
// Loads another asset of the same bundle by path (what a sprite record's texture is); null when
// the bundle holds no such asset.
using SiblingLoader = std::function<Object*(std::string_view path, const AssetType& type)>;

// The kind a C++ asset type is stored as; empty for Object, which every kind satisfies.
template <class T>
struct AssetKindOf {
  static constexpr std::string_view value = T::kAssetKind;
};
template <>
struct AssetKindOf<Object> {
  static constexpr std::string_view value = "";
};
template <>
struct AssetKindOf<Template> {
  static constexpr std::string_view value = "template";
};

// The type a load asks for: which stored kind can give it and whether an object is one.
class AssetType {
 public:
  template <class T>
  static const AssetType& Of() {
    static_assert(std::is_base_of_v<Object, T>);
    static const AssetType type = Make<T>();
    return type;
  }
  // Any asset at all.
  static const AssetType& Any() { return Of<Object>(); }

  std::string_view kind() const { return kind_; }
  bool Accepts(std::string_view storedKind) const { return kind_.empty() || kind_ == storedKind; }
  // Whether an asset of this type can also be made from one stored as `storedKind` (a sprite
  // over a texture); types that can declare kConvertsFromKind and ConvertFrom.
  bool ConvertsFrom(std::string_view storedKind) const { return convert_ != nullptr && convert_kind_ == storedKind; }
  // The asset made from `stored` (the asset of `path`, loaded as its own kind), or null.
  Object* Convert(Object& stored, std::string_view path, const SiblingLoader& loadSibling) const {
    return convert_(stored, path, loadSibling);
  }
  bool Matches(const Object& object) const { return matches_(object); }
  // A fresh data asset of this type to fill from a "data" payload; null for types that are not
  // concrete data assets (the generic JsonAsset is used then).
  std::unique_ptr<DataAsset> NewDataAsset() const { return make_data_ ? make_data_() : nullptr; }

 private:
  template <class T>
  static AssetType Make() {
    AssetType t;
    if constexpr (std::is_same_v<T, Object>) {
      t.matches_ = [](const Object&) { return true; };
    } else {
      t.matches_ = [](const Object& o) { return dynamic_cast<const T*>(&o) != nullptr; };
    }
    if constexpr (std::is_base_of_v<DataAsset, T>) {
      t.kind_ = "data";
      if constexpr (!std::is_abstract_v<T>) t.make_data_ = [] { return std::unique_ptr<DataAsset>(new T()); };
    } else {
      t.kind_ = AssetKindOf<T>::value;
    }
    if constexpr (requires { T::kConvertsFromKind; }) {
      t.convert_kind_ = T::kConvertsFromKind;
      t.convert_ = &T::ConvertFrom;
    }
    return t;
  }

  std::string_view kind_;
  std::string_view convert_kind_;
  Object* (*convert_)(Object&, std::string_view, const SiblingLoader&) = nullptr;
  bool (*matches_)(const Object&) = nullptr;
  std::unique_ptr<DataAsset> (*make_data_)() = nullptr;
};

// What a decoder gets: the asset's name and its raw (inflated) bytes.
struct AssetPayload {
  std::string name;
  std::vector<uint8_t> bytes;
  SiblingLoader loadSibling;
};

// Makes an asset of one kind from its payload; null (with `error` set) when the bytes do not
// decode. `wanted` is the type the load asked for.
using AssetDecoder = std::unique_ptr<Object> (*)(AssetPayload&& payload, const AssetType& wanted, std::string& error);

// Adds (or replaces) the decoder of `kind`.
void RegisterAssetDecoder(std::string kind, AssetDecoder decoder);
// The decoder of `kind`, or null for a kind nobody registered.
AssetDecoder FindAssetDecoder(std::string_view kind);

}  // namespace engine
