// The default font's two files, packed into the program when it is built: DejaVu Sans regular
// and bold from Debian's fonts-dejavu-core (paths from CMake).
#include <span>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/ui/text/fonts/font.h"

#define QV_PACK_FILE(symbol, path)        \
  __asm__(                                \
      ".section .rodata\n"                \
      ".global " #symbol                  \
      "_begin\n"                          \
      ".balign 16\n" #symbol              \
      "_begin:\n"                         \
      ".incbin \"" path                   \
      "\"\n"                              \
      ".global " #symbol "_end\n" #symbol \
      "_end:\n"                           \
      ".byte 0\n"                         \
      ".previous\n")

QV_PACK_FILE(qv_default_font_regular, QV_DEFAULT_FONT_REGULAR);
QV_PACK_FILE(qv_default_font_bold, QV_DEFAULT_FONT_BOLD);

extern "C" const uint8_t qv_default_font_regular_begin[], qv_default_font_regular_end[];
extern "C" const uint8_t qv_default_font_bold_begin[], qv_default_font_bold_end[];

namespace engine {

namespace {

// The default font of an engine, made on first use.
struct DefaultFont {
  explicit DefaultFont(Engine&) {}
  Ref<Font> font;
};

}  // namespace

Font* Font::GetDefault() {
  auto& slot = Engine::Current().Module<DefaultFont>();
  if (!slot.font) {
    const std::span<const uint8_t> regular(qv_default_font_regular_begin, qv_default_font_regular_end);
    const std::span<const uint8_t> bold(qv_default_font_bold_begin, qv_default_font_bold_end);
    slot.font = AssetStore::Current().Adopt(OverStaticBytes("DejaVuSans", regular, bold));
  }
  return slot.font.get();
}

}  // namespace engine
