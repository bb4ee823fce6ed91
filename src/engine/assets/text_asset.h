// Raw bytes from a bundle (script files, tables, any file without a richer kind), readable as
// text. Main thread only, like every asset.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"

namespace engine {

class TextAsset final : public Object {
 public:
  static constexpr std::string_view kAssetKind = "text";

  TextAsset(std::string name, std::vector<uint8_t> bytes) : Object(std::move(name)), bytes_(std::move(bytes)) {}

  const std::vector<uint8_t>& bytes() const { return bytes_; }
  // The bytes as they are, read as UTF-8 text.
  std::string_view text() const { return {reinterpret_cast<const char*>(bytes_.data()), bytes_.size()}; }
  size_t dataSize() const { return bytes_.size(); }

 private:
  std::vector<uint8_t> bytes_;
};

}  // namespace engine
