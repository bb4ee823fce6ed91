// Web requests: HTTP(S) GET and POST, and file:// reads, over libcurl's multi interface. The
// engine's web pump drives every transfer once per frame on the main thread; nothing blocks
// and no thread is started per request.
//
//   auto req = engine::WebRequest::Get("http://127.0.0.1:8080/x");
//   co_await req->SendWebRequest();
//   if (req->result() == engine::WebRequest::Result::Success) Use(req->downloadHandler()->data());
//
// A request is configured, sent once and then read. `error()` is empty on success and otherwise
// says what went wrong; it is separate from `responseCode()`, the HTTP status (0 when no answer
// came): a 404 is a protocol error with code 404, a dead server a connection error with code 0.
// Requests are shared objects; dropping the last reference, Dispose() and Abort() stop a
// transfer that is under way. Requests still running when their engine goes are aborted, and
// their operations never finish. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/routine.h"
#include "engine/web/download_handler.h"
#include "engine/web/upload_handler.h"
#include "engine/web/web_form.h"

namespace engine {

class WebRequest;
class WebTransport;

// The running send of a request; routines can co_await it. Progress follows the download.
class WebRequestAsyncOperation final : public AsyncOperation {
 public:
  explicit WebRequestAsyncOperation(std::weak_ptr<WebRequest> request) : request_(std::move(request)) {}
  // The request, while anyone still holds it.
  std::shared_ptr<WebRequest> webRequest() const { return request_.lock(); }

 private:
  std::weak_ptr<WebRequest> request_;
};

class WebRequest : public std::enable_shared_from_this<WebRequest> {
 public:
  enum class Result {
    InProgress,           // not sent, or running
    Success,              // the whole answer arrived with a status below 400 (or a file was read)
    ConnectionError,      // no answer, a dropped connection, a time-out or an abort
    ProtocolError,        // the server answered with a status of 400 or more
    DataProcessingError,  // the answer arrived but its handler refused it (too large, undecodable)
  };

  // A request without handlers.
  static std::shared_ptr<WebRequest> Create(std::string url, std::string method = "GET");
  // A GET whose answer is kept in a DownloadHandlerBuffer.
  static std::shared_ptr<WebRequest> Get(std::string url);
  // A POST of the form's fields, url-encoded; the answer is kept in a buffer.
  static std::shared_ptr<WebRequest> Post(std::string url, const WebForm& form);
  // A POST of raw bytes with their content type; the answer is kept in a buffer.
  static std::shared_ptr<WebRequest> Post(std::string url, std::vector<uint8_t> body, std::string contentType);

  ~WebRequest();
  WebRequest(const WebRequest&) = delete;
  WebRequest& operator=(const WebRequest&) = delete;

  // --- configuration: only before the send --------------------------------------------------
  const std::string& url() const { return url_; }
  void set_url(std::string url);
  const std::string& method() const { return method_; }
  // A method token such as "GET" or "POST".
  void set_method(std::string method);
  // Seconds of the engine's real time the whole request may take; 0 (the default) for no limit.
  int timeout() const { return timeout_; }
  void set_timeout(int seconds);
  // Sets (or replaces) a request header. Names must be header tokens and values must not hold
  // line breaks; anything else is refused (logged), so that no header can be smuggled in.
  void SetRequestHeader(std::string_view name, std::string_view value);
  UploadHandlerRaw* uploadHandler() const { return upload_.get(); }
  void set_uploadHandler(std::unique_ptr<UploadHandlerRaw> handler);
  DownloadHandler* downloadHandler() const { return download_.get(); }
  void set_downloadHandler(std::unique_ptr<DownloadHandler> handler);

  // --- sending ------------------------------------------------------------------------------
  // Starts the request; the transfer begins in the next web pump. A second call (or one after
  // Dispose) logs an error and gives the operation of the first.
  std::shared_ptr<WebRequestAsyncOperation> SendWebRequest();
  // Stops a running request at once: it finishes with the error "Request aborted".
  void Abort();
  // Aborts and releases the handlers; the request cannot be sent afterwards.
  void Dispose();

  // --- results ------------------------------------------------------------------------------
  bool isDone() const { return state_ == State::Done; }
  Result result() const { return result_; }
  const std::string& error() const { return error_; }
  int64_t responseCode() const { return response_code_; }
  // 0..1; when the server gives no length it rises toward 1 with every byte received.
  float downloadProgress() const;
  float uploadProgress() const;
  uint64_t downloadedBytes() const { return downloaded_; }
  uint64_t uploadedBytes() const { return uploaded_; }

 private:
  friend class WebTransport;
  enum class State { Idle, Running, Done };

  WebRequest(std::string url, std::string method);
  bool Configurable(const char* what) const;
  // Records the end of a running request (results, handler) without calling anyone back.
  void Settle(Result result, std::string error);
  // Settles the request, then runs its operation's callbacks.
  void Finish(Result result, std::string error);

  std::string url_;
  std::string method_;
  int timeout_ = 0;
  std::vector<std::pair<std::string, std::string>> headers_;
  std::unique_ptr<UploadHandlerRaw> upload_;
  std::unique_ptr<DownloadHandler> download_;
  std::shared_ptr<WebRequestAsyncOperation> op_;
  WebTransport* transport_ = nullptr;  // set while running

  State state_ = State::Idle;
  bool disposed_ = false;
  Result result_ = Result::InProgress;
  std::string error_;
  int64_t response_code_ = 0;
  uint64_t downloaded_ = 0;
  uint64_t expected_ = 0;  // announced body size; 0 when unknown
  uint64_t uploaded_ = 0;
  uint64_t upload_total_ = 0;
};

}  // namespace engine
