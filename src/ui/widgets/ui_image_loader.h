// Shows a picture fetched from a web address in a UI image and keeps a copy of every fetched
// picture in the cache folder "UIImageLoaderCache" of the persistent data, so that the next load of
// the address is served from the device. A cache entry is the PNG file named by the address's hash
// (decimal, signed) and a file "<hash>.url" beside it with the full address: an entry whose
// address differs (two addresses of one hash) or that no longer decodes is a miss and is fetched
// again. Only an HTTP 2xx answer that decodes as an image is cached, written through a temporary
// file and a rename. The last LoadImage on an image wins over earlier ones that finish later.
// Loads run as routines on the component and stop with its object. Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/core/component.h"
#include "engine/ui/images/image.h"
#include "services/queue/callback.h"

namespace qv {

class UIImageLoader : public engine::Behaviour {
 public:
  // The signed 32-bit hash of an address's UTF-16 code units that names its cache file.
  static int32_t UrlHash(std::u16string_view url);

  // Loads `url` into `image`. A given image becomes the target and given callbacks replace the
  // stored ones; an empty url or no target loads nothing. `onDownloadBegin` runs when a network
  // fetch starts, `onLoadComplete` once the picture is on the image (never after a failure).
  void LoadImage(const std::string& url, engine::Image* image, const Action& onDownloadBegin,
                 const Action& onLoadComplete);
  // LoadImage with the current target and the stored callbacks.
  void LoadImage(const std::string& url) { LoadImage(url, nullptr, nullptr, nullptr); }

  engine::Image* targetImage() const { return _targetImage.get(); }
  void set_targetImage(engine::Image* image) { _targetImage = image; }
  const std::string& imageUrl() const { return _imageUrl; }
  void set_imageUrl(std::string url) { _imageUrl = std::move(url); }
  // The cache folder, with a trailing "/".
  static std::string cachePath();

  void Awake() override;
  void Start() override;

  // Called when a download from the network starts.
  Action onDownloadBegin;
  // Called once a picture has been put on the image.
  Action onLoadComplete;

 private:
  struct Load {
    std::string url;
    std::string file;  // the picture's cache file
    engine::Ref<engine::Image> image;
    uint64_t sequence = 0;
  };
  engine::Routine LoadRoutine(Load load);
  // Fetches the picture of a cache entry; null (the entry deleted) when it is not the address's.
  engine::Texture2D* ReadCache(const Load& load, bool& pending);
  // Puts the texture on the load's image when no later load of that image was asked for.
  void Show(const Load& load, engine::Texture2D* texture);

  engine::Ref<engine::Image> _targetImage;
  std::string _imageUrl;
  // The latest load asked for of each target image (by instance id).
  std::unordered_map<int, uint64_t> latestLoad_;
  uint64_t nextSequence_ = 0;
};

}  // namespace qv
