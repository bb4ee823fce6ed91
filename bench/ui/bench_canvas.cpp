// Frame cost of the canvas UI: static elements, one changing element among many, laying out a
// long column, and drawing a frame of textured quads next to a plain copy of as many pixels.
#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/assets/screen_capture.h"
#include "engine/core/engine.h"
#include "engine/ui/images/image.h"
#include "engine/ui/layout/horizontal_or_vertical_layout_group.h"
#include "engine/ui/layout/layout_element.h"
#include "engine/ui/layout/layout_rebuilder.h"
#include "engine/ui/setup/engine_ui.h"

namespace {

// Writes the screen size into the current engine's app before the canvas is created, so the caller
// must already have constructed its Engine.
engine::Canvas* MakeCanvas(int width, int height) {
  engine::Engine::Current().mutable_app().screenWidth = width;
  engine::Engine::Current().mutable_app().screenHeight = height;
  return engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
}

// Adds the RectTransform before the Image so that size and position are set first, and returns the
// Image so that callers can give it a colour or a sprite.
engine::Image* MakeImage(engine::Transform* parent, engine::Vector2 size, engine::Vector2 at) {
  engine::GameObject* go = engine::GameObject::Create("Image", parent);
  auto* rt = go->AddComponent<engine::RectTransform>();
  rt->set_sizeDelta(size);
  rt->set_anchoredPosition(at);
  return go->AddComponent<engine::Image>();
}

// kIsRate divides the total by the measured time and kInvert turns that into time per item, held
// in seconds: a 50 µs frame over 10,000 elements gives 5e-9, printed as 5n.
void Counters(benchmark::State& state, const char* name, int perIteration) {
  state.counters[name] = benchmark::Counter(static_cast<double>(state.iterations()) * perIteration,
                                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Frames in which nothing changed: the elements cost nothing (the frame's fixed cost is spread
// over them in ns_per_element).
void BM_StaticCanvasFrame(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  engine::Engine e;
  engine::SetUpEngineUI();
  engine::Canvas* canvas = MakeCanvas(1280, 720);
  // Positions run 100 to a row, one unit apart: i = 250 lands at (50, 2). The 10 x 10 elements
  // therefore overlap heavily.
  for (int i = 0; i < n; ++i)
    MakeImage(canvas->transform(), {10, 10}, {static_cast<float>(i % 100), static_cast<float>(i / 100)});
  // Two untimed frames take in the newly made elements, keeping that first work out of the loop.
  e.StepFrames(2);
  for (auto _ : state) e.Step();
  Counters(state, "ns_per_element", n);
}
BENCHMARK(BM_StaticCanvasFrame)->Arg(10000)->Unit(benchmark::kMicrosecond);

// One element changes colour each frame; the frame must not cost more with more elements.
void BM_OneElementChangesColour(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  engine::Engine e;
  engine::SetUpEngineUI();
  engine::Canvas* canvas = MakeCanvas(1280, 720);
  std::vector<engine::Image*> images;
  for (int i = 0; i < n; ++i) images.push_back(MakeImage(canvas->transform(), {10, 10}, {0, 0}));
  e.StepFrames(2);
  float shade = 0;
  for (auto _ : state) {
    // Climbs by 0.01 and drops to 0 once past 0.9, so two successive frames never get the same
    // shade.
    shade = shade > 0.9f ? 0 : shade + 0.01f;
    images[static_cast<size_t>(n / 2)]->set_color({shade, 1, 1, 1});
    e.Step();
  }
}
// The two sizes are there to be compared: similar times mean the cost does not follow the element
// count.
BENCHMARK(BM_OneElementChangesColour)->Arg(100)->Arg(10000)->Unit(benchmark::kMicrosecond);

// A column of children laid out from scratch.
void BM_VerticalGroupLayout(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  engine::Engine e;
  engine::SetUpEngineUI();
  engine::GameObject* go = engine::GameObject::Create("Column");
  auto* rt = go->AddComponent<engine::RectTransform>();
  // Tall enough for the rows: 1,000 of 30 with 999 gaps of 2 need 31,998, and the first row's
  // growth to 41 adds only 11.
  rt->set_sizeDelta({300, 40000});
  auto* column = go->AddComponent<engine::VerticalLayoutGroup>();
  column->set_spacing(2);
  column->set_childForceExpandHeight(false);
  std::vector<engine::LayoutElement*> elements;
  for (int i = 0; i < n; ++i) {
    engine::GameObject* child = engine::GameObject::Create("Row", rt);
    child->AddComponent<engine::RectTransform>();
    elements.push_back(child->AddComponent<engine::LayoutElement>());
    elements.back()->set_preferredHeight(30);
  }
  e.Step();
  float h = 30;
  for (auto _ : state) {
    // h runs 31, 32 and so on to 41, then returns to 30, so it differs from the previous pass each
    // time.
    h = h > 40 ? 30 : h + 1;  // every child's place changes each time
    elements.front()->set_preferredHeight(h);
    // Rebuilds at once, without an engine step, so the loop times layout and not a whole frame.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(rt);
  }
  state.SetLabel(std::to_string(n) + " children");
}
BENCHMARK(BM_VerticalGroupLayout)->Arg(1000)->Unit(benchmark::kMicrosecond);

// A 1280 x 720 frame of 2000 textured 40 x 40 quads, alternating with a copy of as many pixels:
// the copy is the floor any renderer stands on.
void BM_RenderFrameVersusPixelCopy(benchmark::State& state) {
  constexpr int kQuads = 2000, kSide = 40;
  engine::Engine e;
  engine::SetUpEngineUI();
  engine::Canvas* canvas = MakeCanvas(1280, 720);
  auto* texture = engine::NewAsset<engine::Texture2D>("tile", 32, 32);
  for (size_t i = 0; i < texture->pixels().size(); ++i) texture->pixels()[i] = static_cast<uint8_t>(i * 7);
  engine::Sprite* sprite = engine::Sprite::Create(texture, {0, 0, 32, 32}, {0.5f, 0.5f});
  uint32_t seed = 1;
  // The fixed seed gives the same scene on every run. Unsigned arithmetic wraps by definition, and
  // the shift drops the low bits, which vary least in such a generator. Results are whole numbers
  // from 0 to range - 1.
  auto next = [&seed](int range) {
    seed = seed * 1664525u + 1013904223u;
    return static_cast<float>((seed >> 8) % static_cast<uint32_t>(range));
  };
  // Offsets span -620 to 619 and -340 to 339. With 20 units on either side of its centre, a quad
  // stays within a 1280 x 720 area centred on the origin.
  for (int i = 0; i < kQuads; ++i)
    MakeImage(canvas->transform(), {kSide, kSide}, {next(1240) - 620, next(680) - 340})->set_sprite(sprite);
  e.StepFrames(2);
  // 2,000 x 1,600 = 3,200,000 pixels, counting overlapped ones each time: about 3.5 screenfuls.
  const size_t pixels = static_cast<size_t>(kQuads) * kSide * kSide;
  std::vector<uint32_t> from(pixels, 0x80402010u), to(pixels);
  double renderSeconds = 0, copySeconds = 0;
  using Clock = std::chrono::steady_clock;
  for (auto _ : state) {
    const auto t0 = Clock::now();
    // The texture is released at the end of the iteration, after t2, so freeing it counts in
    // neither figure.
    std::unique_ptr<engine::Texture2D> shot = engine::ReadScreenPixels();
    benchmark::DoNotOptimize(shot->pixels().data());
    const auto t1 = Clock::now();
    for (size_t i = 0; i < pixels; ++i) to[i] = from[i];
    // Together with the clobber below, makes the copied pixels count as used; otherwise the
    // compiler could drop the loop.
    benchmark::DoNotOptimize(to.data());
    benchmark::ClobberMemory();
    const auto t2 = Clock::now();
    renderSeconds += std::chrono::duration<double>(t1 - t0).count();
    copySeconds += std::chrono::duration<double>(t2 - t1).count();
  }
  const double n = static_cast<double>(state.iterations());
  // The benchmark's own time covers both halves together, so the separate averages come from the
  // summed clock readings.
  state.counters["render_ms"] = renderSeconds / n * 1e3;
  state.counters["copy_ms"] = copySeconds / n * 1e3;
  state.counters["render_over_copy"] = copySeconds > 0 ? renderSeconds / copySeconds : 0;
}
BENCHMARK(BM_RenderFrameVersusPixelCopy)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
