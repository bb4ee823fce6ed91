/*
 * Answers colour lookups by name from the one palette active in the current engine. Loading pairs
 * the name and colour arrays into a map, and enabling the asset registers it; until then the
 * static lookups throw. The picker sends its name through the same lookup and writes the result to
 * a graphic it finds once and keeps.
 */
#include "ui/widgets/palette.h"

#include <fmt/format.h>

#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "services/logging/qv_debug.h"

namespace qv {

namespace {

// The active palette of an engine; it reads as none once the asset is destroyed.
struct ActivePalette {
  explicit ActivePalette(engine::Engine&) {}
  engine::Ref<Palette> palette;
};

engine::Ref<Palette>& Active() { return engine::Engine::Current().Module<ActivePalette>().palette; }

}  // namespace

Palette& Palette::Instance() {
  Palette* palette = Active().get();
  if (palette == nullptr) throw std::runtime_error("Palette not found. Should be created");
  return *palette;
}

engine::Color Palette::Pick(const std::string& colorName) {
  const Palette& palette = Instance();
  const auto it = palette._colorMap.find(colorName);
  if (it == palette._colorMap.end()) throw std::out_of_range("Can not find color with name = " + colorName);
  return it->second;
}

std::string Palette::PickHex(const std::string& colorName) {
  const engine::Color32 c = engine::Color32::From(Pick(colorName));
  // Two digits per channel keep leading zeros: 255, 128, 0 gives "FF8000".
  return fmt::format("{:02X}{:02X}{:02X}", c.r, c.g, c.b);
}

// Reads the array, so names added through set_Item do not appear.
std::vector<std::string> Palette::colorKeys() { return Instance()._keys; }

engine::Color Palette::get_Item(const std::string& colorName) const {
  const auto it = _colorMap.find(colorName);
  if (it == _colorMap.end()) throw std::out_of_range("The given key '" + colorName + "' was not present");
  return it->second;
}

void Palette::OnAfterDeserialize() {
  _colorMap.clear();
  for (size_t i = 0; i < _keys.size(); ++i) {
    if (i >= _colors.size()) {
      QVDebug::LogError("Palette " + name() + ": no colour for " + _keys[i]);
      continue;
    }
    // emplace does not overwrite, so the first colour given for a name wins.
    if (!_colorMap.emplace(_keys[i], _colors[i]).second)
      QVDebug::LogError("Palette " + name() + ": colour name " + _keys[i] + " given twice");
  }
}

void Palette::OnEnable() {
  engine::Ref<Palette>& active = Active();
  // Enabling the active palette again passes this check.
  if (active && active.get() != this) {
    engine::Debug::LogError("Already has Palette instance. Ingore");
    return;
  }
  engine::Debug::LogWarning("Palette enable");
  active = this;
}

void PaletteColorPicker::set_colorName(const std::string& name) {
  _colorName = name;
  // The name is already stored when this throws, while the graphic keeps its old colour.
  const engine::Color color = Palette::Pick(name);
  if (engine::Graphic* g = graphic()) g->set_color(color);
}

engine::Graphic* PaletteColorPicker::graphic() {
  // Looks again if the kept graphic was destroyed.
  if (!_graphic) _graphic = GetComponent<engine::Graphic>();
  return _graphic.get();
}

}  // namespace qv
