// The log console absorbing engine log lines: a shown console (a 200 x 100 list of rows of 20,
// following the newest line) in one engine; one unit is one frame in which N lines are logged on
// the main thread. Reported: lines absorbed per second (items/s) at 1, 100 and 10,000 lines a
// frame; and, after 1,000,000 lines in frames of 1,000, the lines the console and the capture
// hold and the heap the run left in use.
#include <benchmark/benchmark.h>
#include <malloc.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/assets/asset_store.h"
#include "engine/core/engine.h"
#include "engine/core/template.h"
#include "engine/ui/canvas/canvas.h"
#include "engine/ui/controls/scroll_rect.h"
#include "engine/ui/setup/engine_ui.h"
#include "services/log_capture/game_logger.h"
#include "support/ui_rects.h"
#include "ui/lists/console/console_row.h"
#include "ui/lists/register_types.h"
#include "ui/lists/u_log_page.h"

namespace {

using qvbench::MakeRect;

// A shown console on a canvas of its own.
qv::ULogPage* ShownConsole() {
  engine::SetUpEngineUI();
  qv::RegisterListTypes();
  auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
  engine::RectTransform* page = MakeRect("LogPage", canvas->transform(), {200, 200});
  page->gameObject()->SetActive(false);
  engine::RectTransform* view = MakeRect("List", page, {200, 100});
  auto* scroll = view->gameObject()->AddComponent<engine::ScrollRect>();
  engine::RectTransform* content = MakeRect("Content", view, {200, 0});
  scroll->set_content(content);
  auto* list = view->gameObject()->AddComponent<qv::UILoopListView>();
  list->AdjustContainerPivot(view);
  list->AdjustContainerPivot(content);
  list->AdjustContainerAnchor(content);
  list->mItemPrefabConfigList.push_back(
      {engine::NewAsset<engine::Template>("LogRow", logconsoletest::ConsoleRowDocument()), 0, 0, 0});
  auto* console = page->gameObject()->AddComponent<qv::ULogPage>();
  console->_logListView = list;
  console->Show();
  return console;
}

// Distinct texts, made before the timing so that it measures the console, not the formatting.
std::vector<std::string> Lines(int count) {
  std::vector<std::string> lines;
  for (int i = 0; i < count; ++i) lines.push_back("[QVDebug] line " + std::to_string(i) + " of the benchmark");
  return lines;
}

void BM_ConsoleLinesAbsorbed(benchmark::State& state) {
  const int perFrame = static_cast<int>(state.range(0));
  engine::Engine e;
  ShownConsole();
  e.StepFrames(2);
  const std::vector<std::string> lines = Lines(perFrame);
  for (auto _ : state) {
    for (const std::string& line : lines) engine::Debug::Log(line);
    e.StepFrames(1);
  }
  state.SetItemsProcessed(state.iterations() * perFrame);
}
BENCHMARK(BM_ConsoleLinesAbsorbed)->ArgNames({"lines_per_frame"})->Arg(1)->Arg(100)->Arg(10'000);

void BM_ConsoleMemoryAfterAMillionLines(benchmark::State& state) {
  for (auto _ : state) {
    engine::Engine e;
    qv::ULogPage* console = ShownConsole();
    e.StepFrames(2);
    const std::vector<std::string> lines = Lines(1000);
    const size_t before = mallinfo2().uordblks;
    for (int frame = 0; frame < 1000; ++frame) {
      for (const std::string& line : lines) engine::Debug::Log(line);
      e.StepFrames(1);
    }
    const size_t after = mallinfo2().uordblks;
    state.counters["console_lines"] = static_cast<double>(console->logList().size());
    state.counters["captured_lines"] =
        static_cast<double>(qv::GameLogger::INSTANCE()->GetLog(engine::LogType::Exception).size());
    state.counters["heap_growth_KiB"] = (static_cast<double>(after) - static_cast<double>(before)) / 1024.0;
    state.counters["heap_in_use_MiB"] = static_cast<double>(after) / (1024.0 * 1024.0);
  }
  state.SetItemsProcessed(state.iterations() * 1'000'000);
}
BENCHMARK(BM_ConsoleMemoryAfterAMillionLines)->Iterations(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
