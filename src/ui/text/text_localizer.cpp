/*
 * Translates registered text elements through a script callback and keeps track of the language
 * each one shows. The static calls reach the single live component through LocalizerState, which
 * also holds the callbacks. A refresh stores the new language first, then runs ExecLocalizeText on
 * each registered element, which skips those already in that language.
 */
#include "ui/text/text_localizer.h"

#include "ui/text/localizer_state.h"
#include "ui/text/ui_localize_text.h"

namespace qv {

namespace {

using State = LocalizerState<TextLocalizer, TextLocalizer::LocalizeText>;

}  // namespace

TextLocalizer* TextLocalizer::live() { return State::Live(); }

TextLocalizer* TextLocalizer::INSTANCE() { return State::Instance("TextLocalizer"); }

TextLocalizer::LocalizeText& TextLocalizer::OnLocalizeText() { return State::Current().onLocalize; }
Action& TextLocalizer::OnRefreshAllText() { return State::Current().onRefreshAll; }

void TextLocalizer::Awake() { State::Adopt(this); }

void TextLocalizer::OnDestroy() {
  if (State::Release(this)) _allLocalizerText.Clear();
}

void TextLocalizer::Initialize(int languageType) { INSTANCE()->_languageType = languageType; }

int TextLocalizer::GetLanguageType() {
  const TextLocalizer* l = live();
  return l != nullptr ? l->_languageType : 0;
}

void TextLocalizer::ExecLocalizeText(UILocalizeText* uiText, const std::string& key) {
  const TextLocalizer* l = live();
  if (l == nullptr || uiText == nullptr || key.empty()) return;
  // Held as a copy, so the callback may replace the registered one while it runs.
  const LocalizeText callback = OnLocalizeText();
  if (!callback || uiText->languageType() == l->_languageType) return;
  // Read before the callback, which could switch the language: the element is then marked with the
  // language its text was requested for.
  const int language = l->_languageType;
  const std::string text = callback(key);
  if (engine::Text* shown = uiText->uiText()) shown->set_text(text);
  uiText->set_languageType(language);
}

void TextLocalizer::RefreshAllText(int languageType) {
  TextLocalizer* l = live();
  if (l == nullptr || !OnLocalizeText()) return;
  // Has to precede the loop, which compares against it: an element at 0 is translated on a switch
  // to 2, and a second switch to 2 skips it.
  l->_languageType = languageType;
  // A snapshot, because callbacks may register or remove elements during the loop.
  for (const auto& [element, key] : l->_allLocalizerText.Snapshot())
    if (element) ExecLocalizeText(element.get(), key);
  if (const Action after = OnRefreshAllText()) after();
}

void TextLocalizer::RegisterText(UILocalizeText* uiText, const std::string& key) {
  if (TextLocalizer* l = live()) l->InternalRegisterText(uiText, key);
}

void TextLocalizer::InternalRegisterText(UILocalizeText* uiText, const std::string& key) {
  if (uiText != nullptr) _allLocalizerText.Register(uiText, key);
}

void TextLocalizer::UnRegisterText(UILocalizeText* uiText) {
  if (TextLocalizer* l = live()) l->_allLocalizerText.UnRegister(uiText);
}

}  // namespace qv
