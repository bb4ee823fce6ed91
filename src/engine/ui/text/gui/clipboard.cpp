/*
 * Keeps the copied text in a CopyBuffer module held by the current engine; the setter sanitizes
 * its input, so readers get well-formed UTF-8.
 */
#include "engine/ui/text/gui/clipboard.h"

#include "engine/core/engine.h"
#include "engine/ui/text/unicode/utf16.h"

namespace engine {

namespace {

struct CopyBuffer {
  explicit CopyBuffer(Engine&) {}
  std::string text;
};

}  // namespace

const std::string& GUIUtility::systemCopyBuffer() { return Engine::Current().Module<CopyBuffer>().text; }

void GUIUtility::set_systemCopyBuffer(std::string_view text) {
  Engine::Current().Module<CopyBuffer>().text = utf16::SanitizeUtf8(text);
}

}  // namespace engine
