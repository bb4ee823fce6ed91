// A localised image: an image that shows the variant of its picture for the current language,
// registering with the image localiser while enabled. At start it takes the localiser's default
// language (the one templates are drawn in), so it is localised once at start exactly when the
// current language differs from the default one; enabled again later, it catches up with the
// current language. Main thread only.
#pragma once

#include <string>

#include "engine/ui/images/image.h"

namespace qv {

class UILocalizeImage : public engine::Image {
 public:
  const std::string& imagePath() const { return _imagePath; }
  void set_imagePath(const std::string& path) { _imagePath = path; }
  const std::string& imageExt() const { return _imageExt; }
  void set_imageExt(const std::string& ext) { _imageExt = ext; }
  const std::string& imageFolder() const { return _imageFolder; }
  void set_imageFolder(const std::string& folder) { _imageFolder = folder; }
  // The language the image shows.
  int languageType() const { return _languageType; }
  void set_languageType(int language) { _languageType = language; }

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  std::string _imagePath;
  std::string _imageExt = ".png";
  std::string _imageFolder;
  int _languageType = 0;
  bool started_ = false;
};

}  // namespace qv
