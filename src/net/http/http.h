// A one-shot HTTP request component for the scripts and the resource loader: chain the
// configuration calls, send once, and get one completion event that hands over the component;
// afterwards, by default, the component (or its whole object) removes itself. Network failures
// complete like successes: listeners read hasError, error and responseCode. Main thread only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/gameobject.h"
#include "engine/web/web_form.h"
#include "engine/web/web_request.h"
#include "services/queue/callback.h"

namespace qv {

class Http : public engine::Behaviour {
 public:
  enum class HttpMode { Get = 0, Post = 1 };
  enum class DestroyMode { DoNot = 0, GameObject = 1, OnlyComponent = 2 };
  using Listener = Callback<void(Http&)>;

  // A new object "Http" carrying the component; it removes the whole object when done.
  static Http* Create();
  static Http* Create(HttpMode mode, std::string url);
  // A component on `go` that removes only itself when done.
  static Http* Create(engine::GameObject* go, HttpMode mode, std::string url);

  Http* SetHeader(std::string_view key, std::string_view value);
  Http* SetContentType(std::string contentType);
  Http* SetPostData(std::vector<uint8_t> bytes);
  // The text in the named encoding; the UTF-8 names ("utf8", "utf-8") and "ascii" are known.
  Http* SetPostData(std::string_view text, std::string_view encoding);
  Http* SetPostData(std::string_view text) { return SetPostData(text, "utf8"); }
  // A form field; the form is sent, url-encoded, when no raw body was set.
  Http* SetFormData(std::string_view key, std::string_view value);
  // Seconds the request may take before it completes with hasError; 0 for no limit.
  Http* SetTimeOut(int timeOut);
  Http* DontDestroyOnCompleted(bool dontDestroy);
  // Sends with the stored mode and address; while a send runs, logs "http in progress!".
  Http* Send();
  Http* Send(HttpMode mode, std::string url);
  Http* Get(std::string url);
  Http* Post(std::string url, std::vector<uint8_t> bytes);
  Http* Post(std::string url, std::string_view text, std::string_view encoding);
  Http* Post(std::string url, std::string_view text) { return Post(std::move(url), text, "utf-8"); }

  void OnCompleted(const Listener& listener);
  void OffCompleted(const Listener& listener);

  int64_t responseCode() const { return _req ? _req->responseCode() : 0; }
  bool isDone() const { return _req && _req->isDone(); }
  // A network-level failure (no connection, no answer, time-out); an HTTP error status is none.
  bool hasError() const { return _req && _req->result() == engine::WebRequest::Result::ConnectionError; }
  std::string error() const { return _req ? _req->error() : std::string(); }
  std::vector<uint8_t> responseData() const;
  std::string responseText() const;

  HttpMode mode() const { return _mode; }
  const std::string& url() const { return _url; }

  void OnDestroy() override;

 private:
  // The request that the next send uses; a request that already ran is replaced by a fresh one
  // (with the same headers), since a request is sent only once.
  engine::WebRequest& Request();
  engine::Routine Complete(std::shared_ptr<engine::WebRequestAsyncOperation> op);

  HttpMode _mode = HttpMode::Get;
  std::string _url;
  DestroyMode _destroyMode = DestroyMode::DoNot;
  bool _dontDestroyOnCompleted = false;
  std::vector<Listener> _onCompleted;
  std::shared_ptr<engine::WebRequest> _req;
  std::vector<std::pair<std::string, std::string>> _headers;
  std::string _contentType;
  std::shared_ptr<engine::WebRequestAsyncOperation> _asyncOP;
  std::unique_ptr<engine::WebForm> _form;
  std::optional<std::vector<uint8_t>> _postData;
  int _timeout = 0;
};

}  // namespace qv
