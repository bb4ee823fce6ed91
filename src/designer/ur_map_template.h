// Turns a designer-built map template into numbered grid cells: a direct child named
// "<kind>_<n>_<param>_<param>..." becomes cell n (1-based, up to the number of children) with
// those parameters and is renamed "grid_<n>"; the template itself is renamed "map". Children
// whose names are no cells are left alone. Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"

namespace qv {

class URMapTemplate : public engine::Behaviour {
 public:
  int GetGridCount() const { return gridCount; }
  // The object of cell index + 1, or null for an index outside the cells or a cell no child
  // claimed.
  engine::GameObject* GetGrid(int index) const;
  // Parameter `paramIndex` of cell index + 1, or the empty text.
  std::string GetGridParam(int index, int paramIndex = 0) const;

  void Awake() override;

  std::vector<engine::Ref<engine::GameObject>> gridObjList;
  std::vector<std::vector<std::string>> gridParamsList;
  int gridCount = 0;
};

}  // namespace qv
