// Localised images: a singleton component, kept across scene loads, with the registry of the
// enabled UILocalizeImage elements. The scripts answer OnLocalizeImage(path, extension, folder)
// with a table {image path, language suffix}; the sprite at path + suffix + extension is then
// put on the image. Templates already show defaultLanguageType's images. Static operations act
// on the live localiser and do nothing without one. The localiser and its callbacks belong to
// the current engine. Main thread only.
#pragma once

#include <array>
#include <string>

#include "engine/core/component.h"
#include "engine/luart/lua_ref.h"
#include "services/queue/callback.h"
#include "ui/text/localizer_registry.h"

namespace qv {

class UILocalizeImage;

class ImageLocalizer : public engine::Behaviour {
 public:
  using LocalizeImage = Callback<engine::LuaTable(std::string, std::string, std::string)>;

  // The live localiser, made on a new scene object "ImageLocalizer" when there is none.
  static ImageLocalizer* INSTANCE();
  static void Initialize(int languageType);
  // The live localiser's language and default language; 0 without one.
  static int GetLanguageType();
  static int GetDefaultLanguageType();
  // Asks the scripts for the image of (path, ext, folder) and puts it on the image, when the
  // image shows another language than the current one (and the path is not empty). A table
  // without items 1 and 2 throws std::runtime_error.
  static void ExecLocalizeImage(UILocalizeImage* image, const std::string& path, const std::string& pathExt,
                                const std::string& folder);
  // Switches the language and localises every registered image, then OnRefreshAllImage.
  // Without the localise callback nothing changes, not even the language.
  static void RefreshAllImage(int languageType);
  static void RegisterImage(UILocalizeImage* image, const std::string& path, const std::string& pathExt,
                            const std::string& folder);
  static void UnRegisterImage(UILocalizeImage* image);

  int languageType() const { return _languageType; }
  int defaultLanguageType() const { return defaultLanguageType_; }
  void set_defaultLanguageType(int language) { defaultLanguageType_ = language; }

  // The scripts' callbacks (cleared when the localiser goes).
  static LocalizeImage& OnLocalizeImage();
  static Action& OnRefreshAllImage();

  size_t registeredCount() const { return _allLocalizerImage.size(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  static ImageLocalizer* live();

  LocalizerRegistry<UILocalizeImage, std::array<std::string, 3>> _allLocalizerImage;
  int defaultLanguageType_ = 0;
  int _languageType = 0;
};

}  // namespace qv
