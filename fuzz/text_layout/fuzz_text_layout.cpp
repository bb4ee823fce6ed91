// Feeds arbitrary text (and settings from the first bytes) to the text generator: markup,
// wrapping, truncation and best fit must never crash, and the result must hold together: one
// character per UTF-16 unit plus the end, four vertices per visible character, finite
// positions, lines that start in order inside the text.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/ui/text/generator/text_generator.h"

namespace {

void Check(bool condition) {
  if (!condition) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 4) return 0;
  static engine::Engine* e = new engine::Engine();  // one engine (and default font) for every input
  (void)e;
  engine::TextGenerationSettings s;
  s.generationExtents = {static_cast<float>(data[0]) * 4, static_cast<float>(data[1]) * 2};
  s.textAnchor = static_cast<engine::TextAnchor>(data[2] % 9);
  s.horizontalOverflow = (data[2] & 0x10) ? engine::HorizontalWrapMode::Overflow : engine::HorizontalWrapMode::Wrap;
  s.verticalOverflow = (data[2] & 0x20) ? engine::VerticalWrapMode::Overflow : engine::VerticalWrapMode::Truncate;
  s.richText = (data[2] & 0x40) == 0;
  s.resizeTextForBestFit = (data[2] & 0x80) != 0;
  s.fontSize = 1 + data[3] % 60;
  s.lineSpacing = (data[3] & 0x80) ? 1.5f : 1.f;
  s.alignByGeometry = (data[3] & 0x40) != 0;
  engine::TextGenerator gen;
  if (!gen.Populate(std::string_view(reinterpret_cast<const char*>(data + 4), size - 4), s)) return 0;
  const int count = gen.characterCount();
  Check(static_cast<int>(gen.characters().size()) == count + 1);
  Check(gen.characterCountVisible() >= 0 && gen.characterCountVisible() <= count);
  Check(gen.vertexCount() == 4 * gen.characterCountVisible());
  for (const engine::UIVertex& v : gen.verts()) Check(std::isfinite(v.position.x) && std::isfinite(v.position.y));
  int previous = -1;
  for (const engine::UILineInfo& l : gen.lines()) {
    Check(l.startCharIdx > previous || (l.startCharIdx == previous && l.startCharIdx == count));
    Check(l.startCharIdx <= count);
    previous = l.startCharIdx;
  }
  Check(gen.lineCount() >= 1);
  return 0;
}
