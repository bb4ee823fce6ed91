// Feeds arbitrary text to the scene and template document loader, then runs one frame, on a
// fresh engine each time. The first byte is the mode: bit 0 clear loads the rest as a scene
// document, set instantiates it as a template (templates come from downloaded bundles). The
// components registered here carry a field of every kind the documents fill.
#include <cstddef>
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/reflection.h"
#include "engine/core/template.h"

namespace {

enum class Mode { Off = 0, On = 1 };

class Fields : public engine::Behaviour {
 public:
  bool flag = false;
  int count = 0;
  uint8_t small = 0;
  int64_t wide = 0;
  float scale = 1;
  double precise = 0;
  Mode mode = Mode::Off;
  std::string label;
  std::vector<std::string> names;
  std::vector<int> numbers;
  engine::Vector2 size;
  engine::Vector3 offset;
  engine::Color tint;
  engine::Ref<engine::GameObject> target;
  engine::Ref<Fields> peer;

  void Update() override {
    // Follows what the document wired up, as components do.
    if (peer) peer->count += 1;
    if (target) target->SetActive(!target->activeSelf());
  }
};

void Register() {
  engine::TypeRegistry::Register<Fields>("Fields")
      .Field("flag", &Fields::flag)
      .Field("count", &Fields::count)
      .Field("small", &Fields::small)
      .Field("wide", &Fields::wide)
      .Field("scale", &Fields::scale)
      .Field("precise", &Fields::precise)
      .Field("mode", &Fields::mode)
      .Field("label", &Fields::label)
      .Field("names", &Fields::names)
      .Field("numbers", &Fields::numbers)
      .Field("size", &Fields::size)
      .Field("offset", &Fields::offset)
      .Field("tint", &Fields::tint)
      .Field("target", &Fields::target)
      .Field("peer", &Fields::peer);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  Register();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
  engine::Engine engine;
  if ((data[0] & 1) == 0) {
    engine.LoadSceneFromJson("Fuzz", text, engine::LoadSceneMode::Single);
  } else {
    nlohmann::json root = nlohmann::json::parse(text, nullptr, /*allow_exceptions=*/false);
    if (root.is_discarded()) return 0;
    const engine::Template templ("Fuzz", std::move(root));
    engine.Instantiate(templ);
  }
  engine.StepFrames(1);
  return 0;
}
