// CUtils.DownloadImage and CUtils.CaptureScreenshot: image files in the temporary cache folder.
#include "services/utils/images/c_utils_images.h"

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/assets/file_io.h"
#include "engine/assets/screen_capture.h"
#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "engine/core/log.h"
#include "engine/web/download_handler.h"
#include "engine/web/web_request.h"
#include "services/dispatch/coroutine_runner.h"
#include "services/logging/qv_debug.h"

namespace qv {

namespace {

// Stands in for an empty download key, which would otherwise name the cache folder itself.
constexpr const char* kDefaultImageKey = "WeChatShare.png";

std::string CachePath(const std::string& key) { return engine::Application::temporaryCachePath() + "/" + key; }

// A key names a file of the cache folder: no absolute paths, no way out through "..".
bool IsSafeKey(const std::string& key) {
  const std::filesystem::path path(key);
  // On Windows a path such as "C:x.png" has a root name without being absolute, so the three tests
  // are all needed.
  if (path.is_absolute() || path.has_root_name() || path.has_root_directory()) return false;
  // Whole path components are compared, so "a..b.png" passes while "a/../b.png" is refused, even
  // though it would stay in the folder.
  for (const auto& part : path)
    if (part == "..") return false;
  return true;
}

bool Write(const std::string& path, const std::vector<uint8_t>& bytes) {
  std::string error;
  if (engine::detail::WriteFileAtomically(path, bytes, error)) return true;
  engine::Debug::LogError("Image not written: " + path + ": " + error);
  return false;
}

void Report(const CUtils::ImageSavedCallback& callBack, const std::string& path, bool success) {
  if (callBack) callBack(path, success);
}

// True means the key was refused and the failure already reported, so the caller must only return
// and not report again.
bool RefusedKey(const std::string& key, const std::string& path, const CUtils::ImageSavedCallback& callBack) {
  if (IsSafeKey(key)) return false;
  engine::Debug::LogError("Image key refused (it must name a file of the cache folder): " + key);
  Report(callBack, path, false);
  return true;
}

// The parameters are taken by value because the routine keeps running after DownloadImage has
// returned; references would dangle at the first co_await.
engine::Routine DownloadRoutine(std::string path, std::string url, CUtils::ImageSavedCallback callBack) {
  if (std::filesystem::exists(path)) {
    CDebug::Log("Path exist: " + path);
    Report(callBack, path, true);
    co_return;
  }
  std::shared_ptr<engine::WebRequest> request = engine::WebRequest::Get(std::move(url));
  request->SendWebRequest();
  while (!request->isDone()) co_await engine::NextFrame{};
  // A request that ended with an error or a status other than 2xx saved nothing.
  const int64_t status = request->responseCode();
  bool success = request->result() == engine::WebRequest::Result::Success && status >= 200 && status < 300;
  if (success) {
    // A handler of another type makes the cast null, which counts as a failed download.
    const auto* buffer = dynamic_cast<const engine::DownloadHandlerBuffer*>(request->downloadHandler());
    success = buffer != nullptr && Write(path, buffer->data());
    if (success) CDebug::Log("Screenshot saved: " + path);
  }
  // The buffer belongs to the request's handler, so it is written to disk before the request is
  // disposed; the callback then runs with the request already released.
  request->Dispose();
  request.reset();
  Report(callBack, path, success);
}

engine::Routine CaptureRoutine(std::string key, std::string path, int quality, CUtils::ImageSavedCallback callBack) {
  // The pixels are read only after the frame is rendered.
  co_await engine::WaitForEndOfFrame{};
  std::unique_ptr<engine::Texture2D> screen = engine::ReadScreenPixels();
  std::vector<uint8_t> data;
  // The key is searched anywhere and ".jpg" is tried first, so "a.jpg.png" is encoded as JPEG. The
  // match is case-sensitive: "a.JPG" encodes nothing.
  if (key.find(".jpg") != std::string::npos) {
    data = screen->EncodeToJPG(quality >= 1 && quality <= 100 ? quality : 75);
  } else if (key.find(".png") != std::string::npos) {
    data = screen->EncodeToPNG();
  }
  bool ok = false;
  // Covers both a key with neither extension and an encoder that returned no bytes; the callback
  // still gets false.
  if (data.empty()) {
    CDebug::Log("Capture Screenshot Failed ImgKey:" + key);
  } else {
    ok = Write(path, data);
  }
  Report(callBack, path, ok);
  CDebug::Log("Capture Screenshot At Path: " + path);
}

}  // namespace

void CUtils::DownloadImage(std::string imgKey, std::string imgUrl, ImageSavedCallback callBack) {
  if (imgKey.empty()) imgKey = kDefaultImageKey;
  std::string path = CachePath(imgKey);
  // Must come before the moves below, since a refusal still needs the path and the callback.
  if (RefusedKey(imgKey, path, callBack)) return;
  engine::Routine routine = DownloadRoutine(std::move(path), std::move(imgUrl), std::move(callBack));
  CoroutineRunner::Run(std::move(routine));
}

void CUtils::CaptureScreenshot(std::string imgKey, int quality, ImageSavedCallback callBack) {
  std::string path = CachePath(imgKey);
  if (RefusedKey(imgKey, path, callBack)) return;
  engine::Routine routine = CaptureRoutine(imgKey, std::move(path), quality, std::move(callBack));
  CoroutineRunner::Run(std::move(routine));
}

}  // namespace qv
