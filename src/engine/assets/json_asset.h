// A data asset that keeps its JSON document as it is: what a "data" entry loads as when the
// caller asks for no particular data-asset type. Main thread only.
#pragma once

#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/assets/resources.h"

namespace engine {

class JsonAsset final : public DataAsset {
 public:
  const nlohmann::json& document() const { return document_; }

 protected:
  void Read(const nlohmann::json& document) override { document_ = document; }
  void Write(nlohmann::json& document) const override { document = document_; }

 private:
  nlohmann::json document_ = nlohmann::json::object();
};

}  // namespace engine
