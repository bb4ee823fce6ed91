// Download handlers: what a web request does with the body it receives. The base keeps the
// body in memory (bounded by maxBytes); subclasses turn it into content once it has arrived
// with a success status (a texture, an asset bundle). Owned by their request; fed by the web
// pump on the main thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class DownloadHandler {
 public:
  // Largest body kept unless set otherwise, so that a hostile server cannot exhaust memory.
  static constexpr uint64_t kDefaultMaxBytes = 1ull << 30;

  virtual ~DownloadHandler() = default;
  DownloadHandler(const DownloadHandler&) = delete;
  DownloadHandler& operator=(const DownloadHandler&) = delete;

  // The request has finished (whatever its result).
  bool isDone() const { return done_; }
  // The body received so far (also for an HTTP error status).
  const std::vector<uint8_t>& data() const { return data_; }
  std::string_view text() const { return {reinterpret_cast<const char*>(data_.data()), data_.size()}; }

  // A body larger than this ends the request with a data-processing error.
  uint64_t maxBytes() const { return max_bytes_; }
  void set_maxBytes(uint64_t bytes) { max_bytes_ = bytes; }

 protected:
  DownloadHandler() = default;

  // The request calls these, in this order, on the main thread.
  friend class WebRequest;
  friend class WebTransport;

  // The body size the server announced; false refuses the body (with `error`).
  virtual bool OnContentLength(uint64_t bytes, std::string& error);
  // A piece of the body; false ends the request (with `error`).
  virtual bool OnData(const uint8_t* data, size_t size, std::string& error);
  // The whole body has arrived with a success status; false (with `error`) when it does not
  // make content.
  virtual bool OnComplete(std::string& error);
  // Whether the content is at hand without any transfer (a cached bundle); asked at send.
  virtual bool CanServeLocally() const { return false; }
  // Produces that content in the request's first pump; false falls back to the transfer.
  virtual bool ServeLocally() { return false; }

  std::vector<uint8_t> data_;

 private:
  bool done_ = false;
  uint64_t max_bytes_ = kDefaultMaxBytes;
};

// Keeps the whole body in memory: bytes and text.
class DownloadHandlerBuffer final : public DownloadHandler {};

}  // namespace engine
