// The front end of right-to-left shaping for a text component: shapes a logical text, breaks
// its lines at spaces by the font's advances (the engine would wrap the reversed text from the
// wrong end) and caches the result. The cache is keyed by everything that changes the result
// (font, size, the rectangle's width, the overflow mode, the flags and the text) and holds at
// most kCacheCapacity results, least recently used out first. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/text/component/text.h"
#include "services/lru/lru_cache.h"

namespace qv {

class ArabicFixAdvance {
 public:
  static constexpr int32_t kCacheCapacity = 256;

  // What a line measures in a text component.
  struct _TextComponentDescribe {
    float width = 0;                 // the text rectangle's width
    std::vector<int> charWidthList;  // the advance of each character of the line
    bool autoInsertLine = false;     // whether the line needs breaking
  };
  using Measure = std::function<_TextComponentDescribe(std::u16string_view line)>;

  // The visual text of `sourceStr` for `text` (which is also given the shaped text), with lines
  // broken to its width when `autoInsertLine`; empty for an empty source or a missing text.
  static std::u16string FixUGUI(engine::Text* text, std::u16string_view sourceStr, bool autoInsertLine,
                                bool showTashkeel = false, bool useHinduNumbers = false);
  // Stores the flags and shapes one text.
  static std::u16string _FixLineAdvance(std::u16string_view str, bool showTashkeel, bool useHinduNumbers);
  // The input itself when shorter than 50 characters, else the MD5 of its UTF-8 bytes.
  static std::string ComputeKey(std::u16string_view input);
  // Breaks each line of a shaped text that `measure` says is too wide, and puts the lines back
  // into top-to-bottom order.
  static std::u16string AutoInsertLine(std::u16string_view str, const Measure& measure);
  // Replaces spaces of a visual line by line breaks where its advances exceed `width`.
  static void InsertInSubLine(std::u16string& line, float width, const std::vector<int>& advances);

  static int32_t cacheSize();
  static void ClearCache();

 private:
  struct Key {
    std::string font;
    int fontSize = 0;
    float width = 0;
    bool wrap = false;
    bool autoInsertLine = false;
    bool showTashkeel = false;
    bool useHinduNumbers = false;
    std::string text;  // ComputeKey of the source
    friend bool operator==(const Key&, const Key&) = default;
  };
  struct KeyHash {
    size_t operator()(const Key& k) const;
  };
  static LRUCache<Key, std::u16string, KeyHash>& fixDictionary();
  static constexpr char16_t operater = u'\n';
};

}  // namespace qv
