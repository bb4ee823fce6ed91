// The web pump of one engine: a libcurl multi handle that runs every transfer of the engine's
// web requests, advanced once per frame on the main thread. Used by WebRequest only.
#pragma once

#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Engine;
class WebRequest;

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
  bool BeginTransfer(Transfer& transfer);
  void Complete(void* easy, int code);
  void CheckTimeouts();
  // The transfer of `request`, or (with no request) the one of the curl handle `easy`.
  Transfer* Find(const WebRequest* request, const void* easy) const;
  // Removes a transfer from the pump; null stays null.
  std::unique_ptr<Transfer> Take(Transfer* transfer);

  Engine& engine_;
  int pump_;
  void* multi_;  // CURLM*
  std::vector<std::unique_ptr<Transfer>> transfers_;
  std::vector<std::pair<void*, int>> finished_;  // reused every pump
  std::vector<WebRequest*> picked_;              // requests due in one pass; reused every pump
};

}  // namespace engine
