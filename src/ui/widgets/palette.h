// The game's named colours: a palette data asset, of which the first one enabled stays the active
// palette of its engine (later ones are ignored with an error); code and scripts pick colours from
// it by name. PaletteColorPicker colours the graphic of its object with a named colour when it
// starts. Main thread only.
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/graphics/graphic.h"

namespace qv {

class Palette : public engine::Object {
 public:
  // The active palette; throws std::runtime_error "Palette not found. Should be created" without one.
  static Palette& Instance();
  // The colour of that name in the active palette; throws std::out_of_range
  // "Can not find color with name = <name>" for a name it lacks.
  static engine::Color Pick(const std::string& colorName);
  // The picked colour as six upper-case hexadecimal digits RGB (no "#", no alpha).
  static std::string PickHex(const std::string& colorName);
  // A copy of the active palette's names.
  static std::vector<std::string> colorKeys();

  // The colour of that name; throws std::out_of_range for a name not in the map.
  engine::Color get_Item(const std::string& colorName) const;
  // Stores or replaces the colour in the map only (the name arrays stay as they are).
  void set_Item(const std::string& colorName, engine::Color color) { _colorMap[colorName] = color; }

  // Serialisation hooks: nothing before saving; after loading the map is rebuilt from the arrays
  // (a repeated name, or a name without a colour, is logged and left out).
  void OnBeforeSerialize() {}
  void OnAfterDeserialize();
  // The asset became enabled: it becomes the active palette unless one is active already.
  void OnEnable();

  std::vector<std::string> _keys;
  std::vector<engine::Color> _colors;

 private:
  std::unordered_map<std::string, engine::Color> _colorMap;
};

class PaletteColorPicker : public engine::Behaviour {
 public:
  const std::string& colorName() const { return _colorName; }
  // Stores the name and colours the graphic with it (throws as Palette::Pick does).
  void set_colorName(const std::string& name);
  engine::Graphic* graphic();

  void Start() override { set_colorName(_colorName); }

  std::string _colorName;

 private:
  engine::Ref<engine::Graphic> _graphic;
};

}  // namespace qv
