/*
 * Sets images to the variant for the current language, asking a callback for the path and suffix.
 * Elements register with their path, extension and folder; RefreshAllImage stores a new language
 * and runs each registered element through ExecLocalizeImage. The callbacks and the live localizer
 * are kept in the shared State.
 */
#include "ui/text/image_localizer.h"

#include <stdexcept>

#include "ui/text/localizer_state.h"
#include "ui/text/lua_table_texts.h"
#include "ui/text/ui_localize_image.h"
#include "ui/widgets/go_utils.h"

namespace qv {

namespace {

using State = LocalizerState<ImageLocalizer, ImageLocalizer::LocalizeImage>;

}  // namespace

ImageLocalizer* ImageLocalizer::live() { return State::Live(); }

ImageLocalizer* ImageLocalizer::INSTANCE() { return State::Instance("ImageLocalizer"); }

ImageLocalizer::LocalizeImage& ImageLocalizer::OnLocalizeImage() { return State::Current().onLocalize; }
Action& ImageLocalizer::OnRefreshAllImage() { return State::Current().onRefreshAll; }

void ImageLocalizer::Awake() { State::Adopt(this); }

void ImageLocalizer::OnDestroy() {
  if (State::Release(this)) _allLocalizerImage.Clear();
}

// Changes the number alone; registered images keep their look until a refresh.
void ImageLocalizer::Initialize(int languageType) { INSTANCE()->_languageType = languageType; }

int ImageLocalizer::GetLanguageType() {
  const ImageLocalizer* l = live();
  return l != nullptr ? l->_languageType : 0;
}

int ImageLocalizer::GetDefaultLanguageType() {
  const ImageLocalizer* l = live();
  return l != nullptr ? l->defaultLanguageType_ : 0;
}

void ImageLocalizer::ExecLocalizeImage(UILocalizeImage* image, const std::string& path, const std::string& pathExt,
                                       const std::string& folder) {
  const ImageLocalizer* l = live();
  if (l == nullptr || image == nullptr || path.empty()) return;
  // The copy keeps the callback intact even if running it assigns a new one.
  const LocalizeImage callback = OnLocalizeImage();
  if (!callback || image->languageType() == l->_languageType) return;
  // Read before the callback runs, so the image is marked with the language it was asked for even
  // if the callback changes the current one.
  const int language = l->_languageType;
  const engine::LuaTable answer = callback(path, pathExt, folder);
  const auto items = answer.valid() ? IndexedTexts(answer) : std::map<lua_Integer, std::string>{};
  const auto imagePath = items.find(1), suffix = items.find(2);
  if (imagePath == items.end() || suffix == items.end()) {
    throw std::runtime_error("OnLocalizeImage(\"" + path + "\") gave no {image path, language suffix}");
  }
  GOUtils::SetImage(image->gameObject(), imagePath->second, pathExt, suffix->second, false);
  // Marked last: when the answer is incomplete, the throw above leaves the old mark and a later
  // call tries again.
  image->set_languageType(language);
}

void ImageLocalizer::RefreshAllImage(int languageType) {
  ImageLocalizer* l = live();
  if (l == nullptr || !OnLocalizeImage()) return;
  // Must precede the loop, since ExecLocalizeImage skips images already marked with the stored
  // language.
  l->_languageType = languageType;
  for (const auto& [element, texts] : l->_allLocalizerImage.Snapshot())
    if (element) ExecLocalizeImage(element.get(), texts[0], texts[1], texts[2]);
  if (const Action after = OnRefreshAllImage()) after();
}

// Without a live localizer the registration is dropped silently. The order of the three texts is
// the one RefreshAllImage reads back.
void ImageLocalizer::RegisterImage(UILocalizeImage* image, const std::string& path, const std::string& pathExt,
                                   const std::string& folder) {
  if (ImageLocalizer* l = live(); l != nullptr && image != nullptr)
    l->_allLocalizerImage.Register(image, {path, pathExt, folder});
}

void ImageLocalizer::UnRegisterImage(UILocalizeImage* image) {
  if (ImageLocalizer* l = live()) l->_allLocalizerImage.UnRegister(image);
}

}  // namespace qv
