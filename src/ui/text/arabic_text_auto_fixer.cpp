/*
 * Watches a text component once per update and swaps in the shaped form when its text has changed.
 * Awake settles whether the language is Arabic and disables the component if not; Update compares
 * the text with curStr, shapes it, adjusts the alignment and remembers what it wrote.
 */
#include "ui/text/arabic_text_auto_fixer.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "services/database/game_local_db.h"
#include "ui/text/arabic_fix_advance.h"
#include "ui/text/arabic_fixer_tool.h"

namespace qv {

namespace {

bool DeviceIsArabic() {
  const std::string& language = engine::Engine::Current().app().systemLanguage;
  return language.rfind("ar", 0) == 0;
}

// The anchor of the same row on the other side.
engine::TextAnchor Mirrored(engine::TextAnchor anchor, bool toRight) {
  // Anchors count row by row, three to a row: 3 is row 1, column 0, and becomes 5 when mirrored to
  // the right.
  const int row = static_cast<int>(anchor) / 3, column = static_cast<int>(anchor) % 3;
  if (toRight && column == 0) return static_cast<engine::TextAnchor>(row * 3 + 2);
  if (!toRight && column == 2) return static_cast<engine::TextAnchor>(row * 3);
  return anchor;
}

}  // namespace

void ArabicTextAutoFixer::Awake() {
  set_enabled(enable);
  if (!enable) return;
  const std::string language = GameLocalDB::INSTANCE()->GetValue("Language", "");
  isArabic_ = language.empty() ? DeviceIsArabic() : language == "13";
  if (!isArabic_) {
    set_enabled(false);
    return;
  }
  textComponent = gameObject()->GetComponent<engine::Text>();
  if (textComponent) curStr = textComponent->text16();
  if (rightAlignment && rightObj) rightObj->gameObject()->SetActive(false);
  if (horizontalOverflow && textComponent) textComponent->set_horizontalOverflow(engine::HorizontalWrapMode::Overflow);
}

void ArabicTextAutoFixer::Update() {
  if (!isArabic_ || !enable || !textComponent) return;
  const std::u16string& current = textComponent->text16();
  // curStr holds the last result written, so shaped output is not taken for new input and shaped a
  // second time.
  if (current == curStr) return;
  const bool rtl = std::any_of(current.begin(), current.end(), [](char16_t c) { return ArabicFixerTool::IsRTL(c); });
  std::u16string result = rtl ? ArabicFixAdvance::FixUGUI(textComponent.get(), current, autoInsertLine) : current;
  // A text without right-to-left characters mirrors a right anchor back to the left.
  if (rightAlignment) textComponent->set_alignment(Mirrored(textComponent->alignment(), rtl));
  textComponent->set_text16(result);
  curStr = std::move(result);
}

}  // namespace qv
