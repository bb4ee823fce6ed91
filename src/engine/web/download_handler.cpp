#include "engine/web/download_handler.h"

#include <algorithm>

namespace engine {

namespace {
// Reserve no more than this up front; a body that really is larger grows as it arrives.
constexpr uint64_t kMaxReserve = 64u << 20;
}  // namespace

bool DownloadHandler::OnContentLength(uint64_t bytes, std::string& error) {
  if (bytes > max_bytes_) {
    error = "response of " + std::to_string(bytes) + " bytes exceeds the limit of " + std::to_string(max_bytes_);
    return false;
  }
  data_.reserve(static_cast<size_t>(std::min(bytes, kMaxReserve)));
  return true;
}

bool DownloadHandler::OnData(const uint8_t* data, size_t size, std::string& error) {
  if (data_.size() + size > max_bytes_) {
    error = "response exceeds the limit of " + std::to_string(max_bytes_) + " bytes";
    return false;
  }
  data_.insert(data_.end(), data, data + size);
  return true;
}

bool DownloadHandler::OnComplete(std::string&) { return true; }

}  // namespace engine
