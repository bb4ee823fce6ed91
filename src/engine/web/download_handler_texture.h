// Downloads an image (PNG or JPG) into a texture owned by the current engine.
// Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/assets/texture2d.h"
#include "engine/core/object.h"
#include "engine/web/download_handler.h"

namespace engine {

class WebRequest;

class DownloadHandlerTexture final : public DownloadHandler {
 public:
  // The decoded texture once the request has succeeded; null before, or when it failed.
  Texture2D* texture() const { return texture_.get(); }
  // The texture of a request made by WebRequestTexture::GetTexture, or null.
  static Texture2D* GetContent(const WebRequest& request);

 protected:
  bool OnComplete(std::string& error) override;

 private:
  Ref<Texture2D> texture_;
};

struct WebRequestTexture {
  // A GET whose answer is decoded into a texture.
  static std::shared_ptr<WebRequest> GetTexture(std::string url);
};

}  // namespace engine
