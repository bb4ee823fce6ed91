// Rich text and right-to-left shaping. Parsing and formatting chat lines of 100 to 500
// characters with 0 to 5 tags, and a 5,000-character text whose tags' values run without a space
// after "=" (time per character stays flat from 1,000 to 5,000: no quadratic rescans). Shaping:
// characters per second of the shaper, the latency of a cache hit, and the cache's size after a
// countdown text changed every second for an hour.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "engine/ui/rect/rect_transform.h"
#include "engine/ui/setup/engine_ui.h"
#include "engine/ui/text/component/text.h"
#include "engine/ui/text/unicode/utf16.h"
#include "ui/text/arabic_fix_advance.h"
#include "ui/text/markup/custom_text_formatter.h"
#include "ui/widgets/ui_time_counter.h"

namespace {

using qv::QuorvanUI::CustomTextFormatter;
using qv::QuorvanUI::TagInfo;

CustomTextFormatter Formatter() {
  CustomTextFormatter f;
  f.AddTagFormatter(u"Link", [](TagInfo& t) { return t.content ? u"" : t.tagValue.value_or(u""); });
  f.AddTagFormatter(u"Image", [](TagInfo& t) {
    t.quad = true;
    return u"<quad size=" + qv::QuorvanUI::FormatNumber(t.height() == 0 ? 20 : t.height()) + u" width=1/>";
  });
  return f;
}

std::u16string ChatLine(size_t length, int tags) {
  std::u16string line = u"<b>Player_4711</b>: ";
  const char16_t* pieces[] = {u"<Image=emoji_smile/>", u"<Link=item:42>the sword</Link>",
                              u"<Image=coin width=20 height=20/>", u"<Link=player:7 >Ann</Link>",
                              u"<color=#ffcc00>gold</color>"};
  for (int t = 0; t < tags; ++t) line += std::u16string(pieces[t % 5]) + u" and ";
  while (line.size() < length) line += u"anyone up for the raid tonight ";
  return line.substr(0, length);
}

void BM_ChatLine(benchmark::State& state) {
  const std::u16string line = ChatLine(static_cast<size_t>(state.range(0)), static_cast<int>(state.range(1)));
  CustomTextFormatter f = Formatter();
  std::vector<TagInfo::Ptr> tags;
  for (auto _ : state) {
    tags.clear();
    benchmark::DoNotOptimize(f.Format(line, &tags));
  }
  state.counters["chars_per_s"] = benchmark::Counter(
      static_cast<double>(line.size()) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ChatLine)
    ->Args({100, 0})
    ->Args({100, 2})
    ->Args({200, 3})
    ->Args({500, 0})
    ->Args({500, 5})
    ->Unit(benchmark::kMicrosecond);

// Values that run to the end without a space: "<Link=x><Image=aaaa...".
void BM_NoSpaceAfterEquals(benchmark::State& state) {
  const size_t length = static_cast<size_t>(state.range(0));
  std::u16string text;
  while (text.size() < length) text += u"<Link=v><Image=" + std::u16string(40, u'a');
  text.resize(length);
  CustomTextFormatter f = Formatter();
  for (auto _ : state) benchmark::DoNotOptimize(f.Format(text, nullptr));
  state.counters["ns_per_char"] =
      benchmark::Counter(static_cast<double>(length) * static_cast<double>(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_NoSpaceAfterEquals)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

std::u16string ArabicText(size_t length) {
  std::u16string text;
  while (text.size() < length) text += u"السلام عليكم ورحمة الله (123) وبركاته ";
  return text.substr(0, length);
}

void BM_Shape(benchmark::State& state) {
  const std::u16string text = ArabicText(static_cast<size_t>(state.range(0)));
  for (auto _ : state) benchmark::DoNotOptimize(qv::ArabicFixAdvance::_FixLineAdvance(text, false, false));
  state.counters["chars_per_s"] = benchmark::Counter(
      static_cast<double>(text.size()) * static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_Shape)->Arg(40)->Arg(400)->Unit(benchmark::kMicrosecond);

// A text component on a canvas of a fresh engine.
struct Scene {
  Scene() {
    engine::SetUpEngineUI();
    engine::GameObject* go = e.CreateGameObject("Label");
    go->AddComponent<engine::RectTransform>()->set_sizeDelta({300, 60});
    text = go->AddComponent<engine::Text>();
  }
  engine::Engine e;
  engine::Text* text = nullptr;
};

void BM_ShapingCacheHit(benchmark::State& state) {
  Scene scene;
  const std::u16string text = ArabicText(static_cast<size_t>(state.range(0)));
  qv::ArabicFixAdvance::FixUGUI(scene.text, text, true);
  for (auto _ : state) benchmark::DoNotOptimize(qv::ArabicFixAdvance::FixUGUI(scene.text, text, true));
}
BENCHMARK(BM_ShapingCacheHit)->Arg(20)->Arg(200);

// An hour of a countdown: a new text every second, each shaped once.
void BM_CountdownHour(benchmark::State& state) {
  for (auto _ : state) {
    Scene scene;
    for (int s = 3600; s > 0; --s) {
      const std::u16string shown = u"ينتهي في " + engine::utf16::FromUtf8(qv::QuorvanUI::UITimeCounter::TimeText(
                                                      s, qv::QuorvanUI::UITimeCounter::Format::HHMMSS));
      benchmark::DoNotOptimize(qv::ArabicFixAdvance::FixUGUI(scene.text, shown, true));
    }
    state.counters["cache_entries"] = qv::ArabicFixAdvance::cacheSize();
  }
}
BENCHMARK(BM_CountdownHour)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

BENCHMARK_MAIN();
