#include "ui/text/text_localizer.h"

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "ui/text/ui_localize_text.h"

namespace qv {

namespace {

struct TextLocalizerState {
  explicit TextLocalizerState(engine::Engine&) {}
  engine::Ref<TextLocalizer> instance;
  TextLocalizer::LocalizeText onLocalizeText;
  Action onRefreshAllText;
};

TextLocalizerState& State() { return engine::Engine::Current().Module<TextLocalizerState>(); }

}  // namespace

TextLocalizer* TextLocalizer::live() { return State().instance.get(); }

TextLocalizer* TextLocalizer::INSTANCE() {
  if (TextLocalizer* l = live()) return l;
  engine::GameObject* go = engine::Engine::Current().CreateGameObject("TextLocalizer");
  return go->AddComponent<TextLocalizer>();
}

TextLocalizer::LocalizeText& TextLocalizer::OnLocalizeText() { return State().onLocalizeText; }
Action& TextLocalizer::OnRefreshAllText() { return State().onRefreshAllText; }

void TextLocalizer::Awake() {
  TextLocalizerState& state = State();
  if (!state.instance) state.instance = this;
  engine::Engine::Current().DontDestroyOnLoad(gameObject());
}

void TextLocalizer::OnDestroy() {
  TextLocalizerState& state = State();
  if (state.instance.get() != this) return;
  state.onLocalizeText = nullptr;
  state.onRefreshAllText = nullptr;
  state.instance = nullptr;
  _allLocalizerText.Clear();
}

void TextLocalizer::Initialize(int languageType) { INSTANCE()->_languageType = languageType; }

int TextLocalizer::GetLanguageType() {
  const TextLocalizer* l = live();
  return l != nullptr ? l->_languageType : 0;
}

void TextLocalizer::ExecLocalizeText(UILocalizeText* uiText, const std::string& key) {
  const TextLocalizer* l = live();
  if (l == nullptr || uiText == nullptr || key.empty()) return;
  const LocalizeText callback = OnLocalizeText();
  if (!callback || uiText->languageType() == l->_languageType) return;
  const int language = l->_languageType;
  const std::string text = callback(key);
  if (engine::Text* shown = uiText->uiText()) shown->set_text(text);
  uiText->set_languageType(language);
}

void TextLocalizer::RefreshAllText(int languageType) {
  TextLocalizer* l = live();
  if (l == nullptr || !OnLocalizeText()) return;
  l->_languageType = languageType;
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
