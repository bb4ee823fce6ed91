/*
 * Keeps the state of one request on its way from Idle through Running to Done. The setters ask
 * Configurable first, so they change nothing after the send. SendWebRequest hands the request to
 * the current engine's transport, which writes the byte counts and the status straight into it and
 * ends it through Finish. The transport knows requests by plain pointer only, so Abort and the
 * destructor have it drop the transfer before they go on.
 */
#include "engine/web/web_request.h"

#include <algorithm>
#include <cctype>

#include "engine/core/log.h"
#include "engine/web/web_transport.h"

namespace engine {

namespace {

// RFC 7230 token characters: what header names and methods may consist of.
bool IsToken(std::string_view s) {
  if (s.empty()) return false;
  return std::all_of(s.begin(), s.end(), [](char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
           std::string_view("!#$%&'*+-.^_`|~").find(c) != std::string_view::npos;
  });
}

bool IsHeaderValue(std::string_view s) {
  // A NUL is refused too, because the header line reaches curl as a C string and would be cut
  // there.
  return std::none_of(s.begin(), s.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

bool SameHeaderName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

// The method takes the setter's way so that the token check covers it as well; the members'
// defaults already make the request configurable.
WebRequest::WebRequest(std::string url, std::string method) : url_(std::move(url)) { set_method(std::move(method)); }

WebRequest::~WebRequest() {
  if (transport_ != nullptr) transport_->Cancel(*this);
  // Nobody can read the request any more, but routines may still wait on its operation.
  if (op_ && !op_->isDone()) op_->Finish();
}

std::shared_ptr<WebRequest> WebRequest::Create(std::string url, std::string method) {
  // The constructor is private, which rules out make_shared.
  return std::shared_ptr<WebRequest>(new WebRequest(std::move(url), std::move(method)));
}

std::shared_ptr<WebRequest> WebRequest::Get(std::string url) {
  auto request = Create(std::move(url), "GET");
  request->set_downloadHandler(std::make_unique<DownloadHandlerBuffer>());
  return request;
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, const WebForm& form) {
  // The body parameter is a copy of the form's bytes, so the form can be changed or posted again.
  return Post(std::move(url), form.data(), std::string(WebForm::kContentType));
}

std::shared_ptr<WebRequest> WebRequest::Post(std::string url, std::vector<uint8_t> body, std::string contentType) {
  auto request = Create(std::move(url), "POST");
  auto upload = std::make_unique<UploadHandlerRaw>(std::move(body));
  upload->set_contentType(std::move(contentType));
  request->set_uploadHandler(std::move(upload));
  request->set_downloadHandler(std::make_unique<DownloadHandlerBuffer>());
  return request;
}

bool WebRequest::Configurable(const char* what) const {
  if (state_ == State::Idle && !disposed_) return true;
  Debug::LogError(std::string(what) + " cannot change once the request to \"" + url_ + "\" has been sent");
  return false;
}

void WebRequest::set_url(std::string url) {
  if (Configurable("The URL")) url_ = std::move(url);
}

void WebRequest::set_method(std::string method) {
  if (!Configurable("The method")) return;
  if (!IsToken(method)) {
    Debug::LogError("\"" + method + "\" is no request method");
    return;
  }
  method_ = std::move(method);
}

void WebRequest::set_timeout(int seconds) {
  if (Configurable("The time-out")) timeout_ = std::max(0, seconds);
}

void WebRequest::SetRequestHeader(std::string_view name, std::string_view value) {
  if (!Configurable("A header")) return;
  if (!IsToken(name) || !IsHeaderValue(value)) {
    Debug::LogError("Refused request header \"" + std::string(name) + "\": not a header name or value");
    return;
  }
  // Names match without regard to case: "accept" set after "Accept" replaces the value and keeps
  // the first spelling, so no name is sent twice.
  auto it =
      std::find_if(headers_.begin(), headers_.end(), [&](const auto& h) { return SameHeaderName(h.first, name); });
  if (it != headers_.end()) {
    it->second = value;
  } else {
    headers_.emplace_back(name, value);
  }
}

void WebRequest::set_uploadHandler(std::unique_ptr<UploadHandlerRaw> handler) {
  if (Configurable("The upload handler")) upload_ = std::move(handler);
}

void WebRequest::set_downloadHandler(std::unique_ptr<DownloadHandler> handler) {
  if (Configurable("The download handler")) download_ = std::move(handler);
}

std::shared_ptr<WebRequestAsyncOperation> WebRequest::SendWebRequest() {
  if (state_ != State::Idle || disposed_) {
    Debug::LogError("The request to \"" + url_ + "\" was sent or disposed already");
    // Only a request disposed before its send has no operation yet. It gets one that is finished
    // at once, so the caller still has something to await.
    if (!op_) {
      op_ = std::make_shared<WebRequestAsyncOperation>(weak_from_this());
      op_->Finish();
    }
    return op_;
  }
  // The operation must exist before the transport takes the request, since Finish and the pump's
  // progress update use op_ without a check.
  op_ = std::make_shared<WebRequestAsyncOperation>(weak_from_this());
  state_ = State::Running;
  transport_ = &WebTransport::Current();
  transport_->Start(*this);
  return op_;
}

void WebRequest::Abort() {
  if (state_ != State::Running) return;
  // Cancel only drops the transfer, so the request still has to be finished here for its waiting
  // routines to go on.
  if (transport_ != nullptr) transport_->Cancel(*this);
  Finish(Result::ConnectionError, "Request aborted");
}

void WebRequest::Dispose() {
  // Comes before the handlers are released: a running transfer writes into download_ and sends
  // from upload_'s bytes.
  Abort();
  disposed_ = true;
  upload_.reset();
  download_.reset();
}

float WebRequest::downloadProgress() const {
  if (state_ == State::Done) return 1.f;
  // The cap covers a body that turns out longer than announced.
  if (expected_ > 0)
    return static_cast<float>(std::min(1.0, static_cast<double>(downloaded_) / static_cast<double>(expected_)));
  // Without a length, keep moving so that stall detectors see a live download.
  constexpr double kScale = 1 << 20;
  // 1 MiB received gives 0.5 and 3 MiB give 0.75.
  return static_cast<float>(static_cast<double>(downloaded_) / (static_cast<double>(downloaded_) + kScale));
}

float WebRequest::uploadProgress() const {
  if (state_ == State::Done) return 1.f;
  // Also the case while curl has not yet reported an upload size.
  if (upload_total_ == 0) return 0.f;
  return static_cast<float>(std::min(1.0, static_cast<double>(uploaded_) / static_cast<double>(upload_total_)));
}

void WebRequest::Settle(Result result, std::string error) {
  // Cleared so that a later destructor does not call a transport that may be gone with its engine.
  transport_ = nullptr;
  state_ = State::Done;
  result_ = result;
  error_ = std::move(error);
  // Set whatever the result: it marks the end of the data, not success.
  if (download_) download_->done_ = true;
}

void WebRequest::Finish(Result result, std::string error) {
  // Completion callbacks may drop the last reference to this request.
  std::shared_ptr<WebRequest> keep = shared_from_this();
  // Results are in place before the operation finishes, so a resumed routine can read them.
  Settle(result, std::move(error));
  op_->Finish();
}

}  // namespace engine
