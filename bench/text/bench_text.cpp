// Text generation against its floor: laying out and building the mesh of a 100-character chat
// line with three tags, and of a 10,000-character text, next to a plain loop of FreeType
// advance look-ups for the same characters at the same size (glyphs cached on the generator's
// side, as they are after the first frame). Both sides alternate in one benchmark; the figures
// are characters per second and the ratio generator / FreeType (target: within 3).
#include <benchmark/benchmark.h>

#include <freetype/freetype.h>
#include <freetype/ftadvanc.h>
#include <ft2build.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/setup/engine_ui.h"
#include "engine/ui/text/fonts/font.h"
#include "engine/ui/text/generator/text_generator.h"
#include "engine/ui/text/unicode/utf16.h"
#include "support/alternating.h"

namespace {

// The packaged font opened by FreeType itself, at one pixel size.
class FreeTypeFloor {
 public:
  explicit FreeTypeFloor(int size) {
    FT_Init_FreeType(&library_);
    FT_New_Face(library_, QV_DEFAULT_FONT_REGULAR, 0, &face_);
    FT_Set_Pixel_Sizes(face_, 0, static_cast<FT_UInt>(size));
  }
  ~FreeTypeFloor() {
    FT_Done_Face(face_);
    FT_Done_FreeType(library_);
  }
  // The summed advances of the text's characters (markup included, as the generator reads it).
  long Advances(const std::u16string& text) const {
    long sum = 0;
    for (char16_t c : text) {
      FT_Fixed advance = 0;
      FT_Get_Advance(face_, FT_Get_Char_Index(face_, c), FT_LOAD_NO_HINTING, &advance);
      sum += (advance + 0x8000) >> 16;
    }
    return sum;
  }

 private:
  FT_Library library_ = nullptr;
  FT_Face face_ = nullptr;
};

std::u16string ChatLine() {
  std::string line =
      "<color=#ffcc00>[World]</color> <b>Player_4711</b>: anyone up for the raid at 21:00? need two "
      "<i>healers</i> ok";
  while (engine::utf16::Length(line) < 100) line += ".";
  return engine::utf16::FromUtf8(line.substr(0, 100));
}

std::u16string LongText() {
  const std::string words = "The quick brown fox jumps over the lazy dog while the chat scrolls on and on. ";
  std::string text;
  while (text.size() < 10000) text += words;
  return engine::utf16::FromUtf8(text.substr(0, 10000));
}

void Compare(benchmark::State& state, const std::u16string& text, engine::Vector2 extents) {
  engine::Engine e;
  engine::SetUpEngineUI();
  engine::TextGenerationSettings s;
  s.generationExtents = extents;
  s.verticalOverflow = engine::VerticalWrapMode::Overflow;
  engine::TextGenerator gen;
  gen.Populate(text, s);  // glyphs loaded and in the atlas
  const FreeTypeFloor floor(s.fontSize);
  long sink = 0;
  qvbench::Alternate(state,
                     {{"generator",
                       [&](int64_t n) {
                         for (int64_t i = 0; i < n; ++i) {
                           gen.Invalidate();
                           gen.Populate(text, s);
                           sink += gen.vertexCount();
                         }
                       }},
                      {"freetype",
                       [&](int64_t n) {
                         for (int64_t i = 0; i < n; ++i) sink += floor.Advances(text);
                       }}},
                     text.size() > 1000 ? 5 : 200);
  benchmark::DoNotOptimize(sink);
  const double chars = static_cast<double>(text.size());
  state.counters["generator_chars_per_s"] = chars * 1e9 / state.counters["generator_ns"];
  state.counters["freetype_chars_per_s"] = chars * 1e9 / state.counters["freetype_ns"];
}

void BM_ChatLineWithThreeTags(benchmark::State& state) { Compare(state, ChatLine(), {600, 40}); }
BENCHMARK(BM_ChatLineWithThreeTags)->Unit(benchmark::kMicrosecond);

void BM_TenThousandCharacters(benchmark::State& state) { Compare(state, LongText(), {800, 100000}); }
BENCHMARK(BM_TenThousandCharacters)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return qvbench::RunWithSummary(argc, argv, [](qvbench::RatioReporter& r) {
    r.Summarise("BM_ChatLineWithThreeTags", "chat line (100 characters, 3 tags): generator / FreeType advances = %.2f");
    r.Summarise("BM_TenThousandCharacters", "10,000 characters: generator / FreeType advances = %.2f");
  });
}
