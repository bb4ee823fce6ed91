#include "ui/text/ui_localize_image.h"

#include "ui/text/image_localizer.h"

namespace qv {

void UILocalizeImage::OnEnable() {
  Image::OnEnable();
  // The first enabling is followed by the start, which localises from the templates' language;
  // localising here too would load the picture twice.
  if (started_) ImageLocalizer::ExecLocalizeImage(this, _imagePath, _imageExt, _imageFolder);
  ImageLocalizer::RegisterImage(this, _imagePath, _imageExt, _imageFolder);
}

void UILocalizeImage::Start() {
  Image::Start();
  started_ = true;
  _languageType = ImageLocalizer::GetDefaultLanguageType();
  ImageLocalizer::ExecLocalizeImage(this, _imagePath, _imageExt, _imageFolder);
}

void UILocalizeImage::OnDisable() {
  ImageLocalizer::UnRegisterImage(this);
  Image::OnDisable();
}

void UILocalizeImage::OnDestroy() {
  ImageLocalizer::UnRegisterImage(this);
  Image::OnDestroy();
}

}  // namespace qv
