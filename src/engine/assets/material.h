// A material: the shader it renders with (found by name) and the shader keywords enabled on it.
// Materials are assets: the engine owns them (engine::NewAsset), everyone else holds a Ref.
// Main thread only, like every asset.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class Material final : public Object {
 public:
  Material(std::string name, std::string shaderName) : Object(std::move(name)), shader_name_(std::move(shaderName)) {}

  const std::string& shaderName() const { return shader_name_; }

  // Enables a keyword of the shader; enabling one twice keeps one entry.
  void EnableKeyword(std::string_view keyword) {
    if (!IsKeywordEnabled(keyword)) keywords_.emplace_back(keyword);
  }
  bool IsKeywordEnabled(std::string_view keyword) const {
    return std::find(keywords_.begin(), keywords_.end(), keyword) != keywords_.end();
  }
  // The enabled keywords, in the order they were first enabled.
  const std::vector<std::string>& shaderKeywords() const { return keywords_; }

 private:
  std::string shader_name_;
  std::vector<std::string> keywords_;
};

}  // namespace engine
