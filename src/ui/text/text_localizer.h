// Localised texts: a singleton component, kept across scene loads, with the registry of the
// enabled UILocalizeText elements. The scripts hold the translations and answer the
// OnLocalizeText callback; switching the language refreshes every registered element that does
// not show it yet. Static operations act on the live localiser and do nothing without one.
// The localiser and its callbacks belong to the current engine. Main thread only.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "services/queue/callback.h"
#include "ui/text/localizer_registry.h"

namespace qv {

class UILocalizeText;

class TextLocalizer : public engine::Behaviour {
 public:
  using LocalizeText = Callback<std::string(std::string)>;

  // The live localiser, made on a new scene object "TextLocalizer" when there is none.
  static TextLocalizer* INSTANCE();
  // INSTANCE, then its language.
  static void Initialize(int languageType);
  // The live localiser's language; 0 without one.
  static int GetLanguageType();
  // Gives the element's text component OnLocalizeText(key) when the element shows another
  // language than the current one (and the key is not empty).
  static void ExecLocalizeText(UILocalizeText* uiText, const std::string& key);
  // Switches the language and localises every registered element, then OnRefreshAllText.
  // Without the localise callback nothing changes, not even the language.
  static void RefreshAllText(int languageType);
  static void RegisterText(UILocalizeText* uiText, const std::string& key);
  static void UnRegisterText(UILocalizeText* uiText);
  void InternalRegisterText(UILocalizeText* uiText, const std::string& key);
  int languageType() const { return _languageType; }

  // The scripts' callbacks (cleared when the localiser goes).
  static LocalizeText& OnLocalizeText();
  static Action& OnRefreshAllText();

  size_t registeredCount() const { return _allLocalizerText.size(); }

  void Awake() override;
  void OnDestroy() override;

 private:
  static TextLocalizer* live();

  LocalizerRegistry<UILocalizeText, std::string> _allLocalizerText;
  int _languageType = 0;
};

}  // namespace qv
