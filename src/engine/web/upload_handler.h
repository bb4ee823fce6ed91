// The body a web request uploads: raw bytes and their content type. Owned by its request.
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace engine {

class UploadHandlerRaw {
 public:
  explicit UploadHandlerRaw(std::vector<uint8_t> data) : data_(std::move(data)) {}

  const std::vector<uint8_t>& data() const { return data_; }
  // Sent as the "Content-Type" header unless the request sets one itself; empty means
  // "application/octet-stream".
  const std::string& contentType() const { return content_type_; }
  void set_contentType(std::string type) { content_type_ = std::move(type); }

 private:
  std::vector<uint8_t> data_;
  std::string content_type_;
};

}  // namespace engine
