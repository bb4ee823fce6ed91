// The web pump of one engine: a libcurl multi handle that runs every transfer of the engine's
// web requests, advanced once per frame on the main thread. libcurl is loaded when the first
// transfer begins (curl_library.h); requests that find it missing fail with a connection error
// saying so. Used by WebRequest only.
#pragma once

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class Engine;
class WebRequest;
struct CurlLibrary;

class WebTransport {
 public:
  explicit WebTransport(Engine& engine);
  // Aborts whatever still runs (see web_request.h).
  ~WebTransport();
  WebTransport(const WebTransport&) = delete;
  WebTransport& operator=(const WebTransport&) = delete;

  // The transport of the current engine.
  static WebTransport& Current();

  // Takes on a request that has just been sent; it starts in the next pump.
  void Start(WebRequest& request);
  // Drops a running request's transfer without finishing the request.
  void Cancel(WebRequest& request);

 private:
  struct Transfer;

  void Pump();
  void ServeQueued(int frame);
  // Loads libcurl and makes the multi handle, the first time; false with `error` when it cannot.
  bool CurlReady(std::string& error);
  // Hands the transfer to libcurl; false with `error` when it cannot start.
  bool BeginTransfer(Transfer& transfer, std::string& error);
  void Complete(void* easy, int code);
  void CheckTimeouts();
  // The transfer of `request`, or (with no request) the one of the curl handle `easy`.
  Transfer* Find(const WebRequest* request, const void* easy) const;
  // Removes a transfer from the pump; null stays null.
  std::unique_ptr<Transfer> Take(Transfer* transfer);

  Engine& engine_;
  int pump_;
  const CurlLibrary* curl_ = nullptr;  // once a transfer needed it
  void* multi_ = nullptr;              // CURLM*, made with curl_
  std::vector<std::unique_ptr<Transfer>> transfers_;
  std::vector<std::pair<void*, int>> finished_;  // reused every pump
  std::vector<WebRequest*> picked_;              // requests due in one pass; reused every pump
};

}  // namespace engine
