/*
 * Loads pictures by address into an image, with a disk cache in between. LoadImage derives a file
 * name from the address's hash, numbers the load and starts LoadRoutine, which takes the cached
 * picture or downloads and stores it, then calls Show. Two addresses can share a hash, so a cached
 * picture counts only if the ".url" record beside it equals the address. latestLoad_ keeps the
 * newest load number per image, so an older load that ends late changes nothing.
 */
#include "ui/widgets/ui_image_loader.h"

#include <filesystem>
#include <memory>
#include <system_error>
#include <utility>
#include <vector>

#include "engine/assets/file_io.h"
#include "engine/assets/sprite.h"
#include "engine/core/facades.h"
#include "engine/ui/text/unicode/utf16.h"
#include "engine/web/download_handler_texture.h"
#include "engine/web/web_request.h"
#include "services/logging/qv_debug.h"

namespace qv {

namespace {

constexpr std::string_view kUrlSuffix = ".url";
// Far above any address a script passes; a larger record is no address of ours.
constexpr uint64_t kMaxUrlBytes = 1 << 20;

// Any failure gives an empty text. LoadImage refuses empty addresses, so this never matches one
// and counts as a cache miss.
std::string ReadAll(const std::string& path) {
  std::string error;
  std::vector<uint8_t> bytes;
  if (!engine::detail::ReadWholeFile(path, kMaxUrlBytes, bytes, error)) return {};
  return {bytes.begin(), bytes.end()};
}

// A failure costs only the cache entry: LoadRoutine still shows the picture.
bool Write(const std::string& path, std::vector<uint8_t> bytes) {
  std::string error;
  if (engine::detail::WriteFileAtomically(path, bytes, error)) return true;
  QVDebug::LogError("UIImageLoader: cache file not written: " + path + ": " + error);
  return false;
}

void RemoveEntry(const std::string& file) {
  std::error_code ec;
  // These overloads do not throw, and the outcome is ignored.
  std::filesystem::remove(file, ec);
  std::filesystem::remove(file + std::string(kUrlSuffix), ec);
}

// Sends the texture request and waits for it; the texture, or null when it failed or the answer
// was not a 2xx image (logged).
engine::Routine Fetch(std::string url, engine::Texture2D*& texture) {
  // The address is held by value because the routine resumes after the caller's temporary string
  // is gone. The texture reference points into the frame of LoadRoutine, which waits for this
  // routine.
  texture = nullptr;
  std::shared_ptr<engine::WebRequest> request = engine::WebRequestTexture::GetTexture(url);
  request->SendWebRequest();
  while (!request->isDone()) co_await engine::NextFrame{};
  const int64_t status = request->responseCode();
  // A file read has no HTTP status to check, so a successful result is enough.
  const bool local = url.rfind("file://", 0) == 0;
  if (request->result() == engine::WebRequest::Result::Success && (local || (status >= 200 && status < 300)))
    texture = engine::DownloadHandlerTexture::GetContent(*request);
  if (texture == nullptr)
    QVDebug::LogError("UIImageLoader: no picture from " + url + ": " +
                      (request->error().empty() ? "status " + std::to_string(status) : request->error()));
  // Comes last, since picture, status and error text are all read from the request.
  request->Dispose();
}

}  // namespace

// Units at even positions feed h1, those at odd positions h2, and a zero unit ends the text. For
// "a", h1 becomes 177573 ^ 97 = 177604 and h2 stays 5381. The result names the cache files, so a
// changed formula would no longer find existing ones.
int32_t UIImageLoader::UrlHash(std::u16string_view url) {
  uint32_t h1 = 5381, h2 = 5381;
  for (size_t i = 0; i < url.size() && url[i] != 0; i += 2) {
    h1 = (h1 * 33u) ^ url[i];
    if (i + 1 >= url.size() || url[i + 1] == 0) break;
    h2 = (h2 * 33u) ^ url[i + 1];
  }
  // Unsigned arithmetic wraps on overflow; the signed result can be negative, and the file name
  // then starts with a minus.
  return static_cast<int32_t>(h1 + h2 * 1566083941u);
}

std::string UIImageLoader::cachePath() { return engine::Application::persistentDataPath() + "/UIImageLoaderCache/"; }

void UIImageLoader::Awake() {
  std::error_code ec;
  std::filesystem::create_directories(cachePath(), ec);
  if (ec) QVDebug::LogError("UIImageLoader: cache folder not made: " + ec.message());
  if (!_targetImage) _targetImage = GetComponent<engine::Image>();
}

// The null callbacks leave stored ones in place.
void UIImageLoader::Start() { LoadImage(_imageUrl, _targetImage.get(), nullptr, nullptr); }

void UIImageLoader::LoadImage(const std::string& url, engine::Image* image, const Action& downloadBegin,
                              const Action& loadComplete) {
  if (image != nullptr) _targetImage = image;
  // Callbacks belong to the component, not to one load, so a new one also serves loads that are
  // still running.
  if (downloadBegin) onDownloadBegin = downloadBegin;
  if (loadComplete) onLoadComplete = loadComplete;
  engine::Image* target = _targetImage.get();
  if (url.empty() || target == nullptr) return;
  _imageUrl = url;
  Load load{url, cachePath() + std::to_string(UrlHash(engine::utf16::FromUtf8(url))), target, ++nextSequence_};
  // Recorded before the routine starts, because Show drops a load whose number is not found here.
  latestLoad_[target->GetInstanceID()] = load.sequence;
  StartCoroutine(LoadRoutine(std::move(load)));
}

engine::Routine UIImageLoader::LoadRoutine(Load load) {
  engine::Texture2D* texture = nullptr;
  std::error_code ec;
  if (std::filesystem::exists(load.file, ec)) {
    if (ReadAll(load.file + std::string(kUrlSuffix)) == load.url) {
      engine::Routine read = Fetch("file://" + load.file, texture);
      co_await read;
    }
    // Another address's picture, or one that no longer decodes: fetched again.
    if (texture == nullptr) RemoveEntry(load.file);
  }
  if (texture == nullptr) {
    // Fires on a cache miss only.
    if (onDownloadBegin) onDownloadBegin();
    engine::Routine download = Fetch(load.url, texture);
    co_await download;
    // A failed download leaves the image as it was, and onLoadComplete does not fire.
    if (texture == nullptr) co_return;
    // The old address goes first, so that a picture never sits beside another one's address.
    RemoveEntry(load.file);
    // The picture is written before its record: if the second write fails, no record matches and
    // the next load downloads again.
    if (Write(load.file, texture->EncodeToPNG())) {
      const std::string& url = load.url;
      Write(load.file + std::string(kUrlSuffix), std::vector<uint8_t>(url.begin(), url.end()));
    }
  }
  Show(load, texture);
}

void UIImageLoader::Show(const Load& load, engine::Texture2D* texture) {
  engine::Image* image = load.image.get();
  // The image may have been destroyed while the load was waiting.
  if (image == nullptr) return;
  const auto latest = latestLoad_.find(image->GetInstanceID());
  // With loads 1 and 2 on one image the entry holds 2. If 1 ends first the numbers differ, and if
  // 2 ends first the entry is gone, so 1 is dropped either way.
  if (latest == latestLoad_.end() || latest->second != load.sequence) return;  // a later load wins
  // Erased before onLoadComplete runs, so a load which that callback starts for the same image
  // keeps its own entry.
  latestLoad_.erase(latest);
  const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  image->set_sprite(engine::Sprite::Create(texture, engine::Rect{0, 0, w, h}, engine::Vector2{0, 0}));
  if (onLoadComplete) onLoadComplete();
}

}  // namespace qv
