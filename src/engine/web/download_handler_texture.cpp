/*
 * Turns the bytes of a finished download into a texture: OnComplete decodes them, and GetContent
 * finds the result again through the request's handler.
 */
#include "engine/web/download_handler_texture.h"

#include "engine/assets/asset_store.h"
#include "engine/web/web_request.h"

namespace engine {

Texture2D* DownloadHandlerTexture::GetContent(const WebRequest& request) {
  // A missing handler and one of another type both come out as null here.
  auto* handler = dynamic_cast<DownloadHandlerTexture*>(request.downloadHandler());
  return handler ? handler->texture() : nullptr;
}

bool DownloadHandlerTexture::OnComplete(std::string& error) {
  auto texture = std::make_unique<Texture2D>("", 0, 0);
  if (!texture->LoadImage(data_, error)) {
    error = "Failed to decode texture: " + error;
    return false;
  }
  // Adopted only once decoded; a failed image is freed with the unique_ptr and texture_ stays
  // null.
  texture_ = AssetStore::Current().Adopt(std::move(texture));
  return true;
}

std::shared_ptr<WebRequest> WebRequestTexture::GetTexture(std::string url) {
  auto request = WebRequest::Create(std::move(url), "GET");
  request->set_downloadHandler(std::make_unique<DownloadHandlerTexture>());
  return request;
}

}  // namespace engine
