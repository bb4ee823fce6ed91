/*
 * Produces the visual text of a right-to-left string for one text component and remembers it.
 * FixUGUI builds a key from the source and the layout settings and returns a cached result if
 * there is one. Otherwise it shapes the text with _FixLineAdvance and hands AutoInsertLine a
 * callback that measures each line with the font. AutoInsertLine breaks the lines that are too
 * wide through InsertInSubLine, then reverses the line order, because shaping reads the text from
 * its end and emits the last line first.
 */
#include "ui/text/arabic_fix_advance.h"

#include <functional>

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "engine/core/log.h"
#include "engine/ui/rect/rect_transform.h"
#include "engine/ui/text/unicode/utf16.h"
#include "services/crypto/game_security.h"
#include "services/logging/qv_debug.h"
#include "ui/text/arabic_fixer_tool.h"

namespace qv {

namespace {

// The parts are views into s, so its characters must outlive them. An empty s gives one empty
// line, and a trailing line break gives an empty last line.
std::vector<std::u16string_view> SplitLines(std::u16string_view s) {
  std::vector<std::u16string_view> lines;
  size_t from = 0;
  for (size_t at = s.find(u'\n'); at != std::u16string_view::npos; at = s.find(u'\n', from)) {
    lines.push_back(s.substr(from, at - from));
    from = at + 1;
  }
  lines.push_back(s.substr(from));
  return lines;
}

// Joins with "\n".
template <class Lines>
std::u16string Join(const Lines& lines) {
  std::u16string out;
  for (const auto& line : lines) {
    // The separator depends on the output so far, so empty lines at the start vanish while inner
    // ones stay: "", "a", "", "b" gives "a", an empty line, "b".
    if (!out.empty()) out += u'\n';
    out += line;
  }
  return out;
}

}  // namespace

size_t ArabicFixAdvance::KeyHash::operator()(const Key& k) const {
  size_t h = std::hash<std::string>()(k.font);
  auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2); };
  mix(std::hash<int>()(k.fontSize));
  mix(std::hash<float>()(k.width));
  // Each flag has its own bit, so different combinations mix in different values.
  mix((k.wrap ? 1u : 0u) | (k.autoInsertLine ? 2u : 0u) | (k.showTashkeel ? 4u : 0u) | (k.useHinduNumbers ? 8u : 0u));
  mix(std::hash<std::string>()(k.text));
  return h;
}

LRUCache<ArabicFixAdvance::Key, std::u16string, ArabicFixAdvance::KeyHash>& ArabicFixAdvance::fixDictionary() {
  // One cache per engine, like every service's state.
  struct Cache {
    explicit Cache(engine::Engine&) {}
    LRUCache<Key, std::u16string, KeyHash> results{kCacheCapacity};
  };
  return engine::Engine::Current().Module<Cache>().results;
}

int32_t ArabicFixAdvance::cacheSize() { return fixDictionary().size(); }

void ArabicFixAdvance::ClearCache() { fixDictionary().Clear(); }

std::string ArabicFixAdvance::ComputeKey(std::u16string_view input) {
  const std::string utf8 = engine::utf16::ToUtf8(input);
  // The size counts UTF-16 units of the input, not UTF-8 bytes: 49 units are kept as they are, 50
  // are hashed, which keeps the keys of long texts short.
  return input.size() < 50 ? utf8 : GameSecurity::ComputeStringMd5(utf8);
}

std::u16string ArabicFixAdvance::_FixLineAdvance(std::u16string_view str, bool showTashkeel, bool useHinduNumbers) {
  // FixLineAdvance takes no flags and reads these statics, so they must be set before the call;
  // they keep their values afterwards.
  ArabicFixerTool::showTashkeel = showTashkeel;
  ArabicFixerTool::useHinduNumbers = useHinduNumbers;
  return ArabicFixerTool::FixLineAdvance(str);
}

std::u16string ArabicFixAdvance::FixUGUI(engine::Text* text, std::u16string_view sourceStr, bool autoInsertLine,
                                         bool showTashkeel, bool useHinduNumbers) {
  if (sourceStr.empty()) return {};
  if (text == nullptr) {
    engine::Debug::Log("text is null");
    return {};
  }
  engine::Font* font = text->font();
  // Read once, before the component's text is changed, so the key and the line breaking use the
  // same width.
  const float width = text->rectTransform()->rect().width;
  const bool wrap = text->horizontalOverflow() == engine::HorizontalWrapMode::Wrap;
  const Key key{font != nullptr && !font->fontNames().empty() ? font->fontNames()[0] : std::string(),
                text->fontSize(),
                width,
                wrap,
                autoInsertLine,
                showTashkeel,
                useHinduNumbers,
                ComputeKey(sourceStr)};
  auto& cache = fixDictionary();
  if (cache.ContainsKey(key)) {
    std::u16string cached = cache.Get(key);
    // On a hit the component's own text is left alone and only the return value carries the
    // result. An empty cached result counts as a miss and is computed again.
    if (!cached.empty()) return cached;
  }
  const std::u16string shaped = _FixLineAdvance(sourceStr, showTashkeel, useHinduNumbers);
  text->set_text16(shaped);
  const int size = text->fontSize();
  const engine::FontStyle style = text->fontStyle();
  const std::string name = text->gameObject()->name();
  std::u16string result = AutoInsertLine(shaped, [&](std::u16string_view line) {
    _TextComponentDescribe d;
    d.width = width;
    d.charWidthList.reserve(line.size());
    int sum = 0;
    if (font != nullptr) {
      font->RequestCharactersInTexture(line, size, style);
      for (const char16_t c : line) {
        engine::CharacterInfo info;
        const int advance = font->GetCharacterInfo(c, info, size) ? info.advance : 0;
        // A character the font has no info for still gets an entry, of width 0, so that indexes in
        // the list match those in the line.
        d.charWidthList.push_back(advance);
        sum += advance;
      }
    } else {
      d.charWidthList.assign(line.size(), 0);
    }
    d.autoInsertLine = autoInsertLine && width < static_cast<float>(sum) && wrap;
    engine::Debug::Log("char[] arr:" + std::to_string(line.size()) + " txtWidth:" + std::to_string(width) +
                       " strWidth:" + std::to_string(sum) + " cmpName:" + name);
    return d;
  });
  cache.Set(key, result);
  return result;
}

std::u16string ArabicFixAdvance::AutoInsertLine(std::u16string_view str, const Measure& measure) {
  if (str.find(operater) != std::u16string_view::npos) QVDebug::Log("Contains N");
  std::vector<std::u16string> broken;
  for (const std::u16string_view line : SplitLines(str)) {
    const _TextComponentDescribe d = measure(line);
    std::u16string copy(line);
    if (d.autoInsertLine) InsertInSubLine(copy, d.width, d.charWidthList);
    // Empty lines before the first line with content are dropped.
    if (!copy.empty() || !broken.empty()) broken.push_back(std::move(copy));
  }
  // Must stay alive until the return, since lines and reversed are views into it.
  const std::u16string joined = Join(broken);
  // The shaped text lists its lines bottom first: read them back in reverse.
  std::vector<std::u16string_view> lines = SplitLines(joined);
  std::vector<std::u16string_view> reversed;
  for (auto it = lines.rbegin(); it != lines.rend(); ++it)
    if (!it->empty() || !reversed.empty()) reversed.push_back(*it);
  return Join(reversed);
}

// Example with width 3 and advances of 1: in "C B A" the sum reaches 4 at index 1, that space
// becomes the break, and the line reads "C", "B A". AutoInsertLine then puts "B A", the logical
// start, on top. Characters are replaced one for one, so the advances keep matching the indexes.
void ArabicFixAdvance::InsertInSubLine(std::u16string& line, float width, const std::vector<int>& advances) {
  // The logical start is at the end: walk from the last character to the first. A break is
  // searched for only up to the previous one, so each space is tried once.
  float sum = 0;
  size_t limit = line.size();
  for (size_t a = line.size(); a-- > 0;) {
    if (line[a] == u'>') {
      const size_t open = a == 0 ? std::u16string::npos : line.rfind(u'<', a - 1);
      if (open != std::u16string::npos) {
        a = open;  // tags have no width; the loop goes on before the "<"
        continue;
      }
    }
    sum += a < advances.size() ? static_cast<float>(advances[a]) : 0.f;
    if (sum <= width) continue;
    // The character that overflows may be inside a word, so the search goes right, back over what
    // was already measured, to the space before that word in logical order.
    size_t b = a;
    while (b < limit && line[b] != u' ') ++b;
    // No space is left in this stretch, as with a single word wider than the rectangle: the rest
    // of the line stays unbroken.
    if (b >= limit) return;
    line[b] = u'\n';
    QVDebug::Log("mark <split> at: " + std::to_string(b) + " when j:" + std::to_string(b) +
                 "totalLength: " + std::to_string(sum));
    sum = 0;
    limit = b;
    // Characters between the break and the overflow are measured again, now as part of the new
    // line.
    a = b;  // the loop goes on with b - 1
  }
}

}  // namespace qv
