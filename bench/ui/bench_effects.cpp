// Outline and gradient on a 1,000-glyph text: the one-pass outline (UITextOutLine, which grows
// each glyph and leaves the outline to the shader) next to the engine's Outline (which draws the
// mesh four more times), both under a per-glyph gradient. Two measures, each with both sides in
// turns: the whole rebuild of the text's mesh (generation, effects, the renderer's mesh), and
// the effects' pass alone over the generated glyphs.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/core/engine.h"
#include "engine/ui/graphics/shadow.h"
#include "engine/ui/graphics/vertex_helper.h"
#include "engine/ui/setup/engine_ui.h"
#include "engine/ui/text/component/text.h"
#include "support/alternating.h"
#include "ui/effects/ui_color_gradient.h"
#include "ui/effects/ui_text_outline.h"

namespace {

using qv::QuorvanUI::UIColorGradient;

constexpr int kGlyphs = 1000;

// 1,000 code units, each a quad of the mesh: lines of 50 letters and their line breaks.
std::string Letters() {
  const std::string alphabet = "TheQuickBrownFoxJumpsOverTheLazyDog";
  std::string s;
  while (s.size() < static_cast<size_t>(kGlyphs))
    s += s.size() % 51 == 50 ? '\n' : alphabet[s.size() % alphabet.size()];
  return s;
}

engine::Text* MakeText(engine::Transform* parent, const std::string& letters) {
  engine::GameObject* go = engine::GameObject::Create("Text", parent);
  go->AddComponent<engine::RectTransform>()->set_sizeDelta({1200, 800});
  auto* text = go->AddComponent<engine::Text>();
  text->set_fontSize(14);
  text->set_text(letters);
  return text;
}

// A text of the letters under a four-corner glyph gradient, with outline effect E.
template <class E>
engine::Text* OutlinedText(engine::Transform* parent, const std::string& letters) {
  engine::Text* text = MakeText(parent, letters);
  engine::GameObject* go = text->gameObject();
  auto* gradient = go->AddComponent<UIColorGradient>();
  gradient->set_meshType(UIColorGradient::GradientMeshType::Text);
  gradient->set_direction(UIColorGradient::GradientDirection::Both);
  gradient->set_colorTop({1, 0.8f, 0.2f, 1});
  gradient->set_colorBottom({0.9f, 0.3f, 0.1f, 1});
  go->AddComponent<E>();
  return text;
}

struct Scene {
  engine::Engine engine;
  engine::Text* onePass = nullptr;
  engine::Text* copies = nullptr;
  engine::Text* bare = nullptr;
  Scene() {
    engine::SetUpEngineUI();
    engine.mutable_app().screenWidth = 1280;
    engine.mutable_app().screenHeight = 720;
    auto* canvas = engine::GameObject::Create("Canvas")->AddComponent<engine::Canvas>();
    const std::string letters = Letters();
    onePass = OutlinedText<qv::UITextOutLine>(canvas->transform(), letters);
    copies = OutlinedText<engine::Outline>(canvas->transform(), letters);
    bare = MakeText(canvas->transform(), letters);
    engine::Canvas::ForceUpdateCanvases();
  }
};

void Rebuild(engine::Text* text, int64_t n) {
  for (int64_t i = 0; i < n; ++i) {
    text->SetVerticesDirty();
    engine::Canvas::ForceUpdateCanvases();
  }
}

// µs per rebuild of the text's mesh.
void BM_OutlineGradientRebuild(benchmark::State& state) {
  Scene scene;
  qvbench::Alternate(state,
                     {{"one_pass", [&](int64_t n) { Rebuild(scene.onePass, n); }},
                      {"engine_outline", [&](int64_t n) { Rebuild(scene.copies, n); }}},
                     20);
  for (const char* side : {"one_pass", "engine_outline"})
    state.counters[std::string(side) + "_us"] = state.counters[std::string(side) + "_ns"] / 1000.0;
  state.counters["glyphs"] = scene.onePass->canvasRenderer()->mesh()->vertexCount() / 6.0;
  state.counters["engine_outline_vertices"] = scene.copies->canvasRenderer()->mesh()->vertexCount();
}
BENCHMARK(BM_OutlineGradientRebuild)->Unit(benchmark::kMillisecond)->Iterations(30);

// µs per pass of the two effects over the generated glyphs (the mesh of the same text without
// effects).
void BM_OutlineGradientEffectsOnly(benchmark::State& state) {
  Scene scene;
  const engine::VertexHelper glyphs(*scene.bare->canvasRenderer()->mesh());
  engine::VertexHelper work;
  auto pass = [&](engine::Text* text, engine::IMeshModifier* outline) {
    auto* gradient = text->GetComponent<UIColorGradient>();
    return [&work, &glyphs, gradient, outline](int64_t n) {
      for (int64_t i = 0; i < n; ++i) {
        work = glyphs;
        gradient->ModifyMesh(work);
        outline->ModifyMesh(work);
        benchmark::DoNotOptimize(work.currentVertCount());
      }
    };
  };
  qvbench::Alternate(state,
                     {{"one_pass", pass(scene.onePass, scene.onePass->GetComponent<qv::UITextOutLine>())},
                      {"engine_outline", pass(scene.copies, scene.copies->GetComponent<engine::Outline>())}},
                     20);
  for (const char* side : {"one_pass", "engine_outline"})
    state.counters[std::string(side) + "_us"] = state.counters[std::string(side) + "_ns"] / 1000.0;
}
BENCHMARK(BM_OutlineGradientEffectsOnly)->Unit(benchmark::kMillisecond)->Iterations(30);

}  // namespace

int main(int argc, char** argv) {
  return qvbench::RunWithSummary(argc, argv, [](qvbench::RatioReporter& r) {
    r.Summarise("BM_OutlineGradientRebuild",
                "outline + gradient, 1,000 glyphs: one pass takes %.2fx the engine outline's rebuild");
    r.Summarise("BM_OutlineGradientEffectsOnly",
                "outline + gradient, 1,000 glyphs: one pass takes %.2fx the engine outline's effect pass");
  });
}
