/*
 * Reports the size a grid of equal cells needs, then places the children in those cells. The input
 * methods turn the number of children and the constraint into columns and rows; the layout methods
 * both go through SetCellsAlongAxis, which sizes the cells in the horizontal pass and positions
 * them on both axes in the vertical one. The vertical steps read the rectangle's current size, so
 * its width has to be settled before them.
 */
#include "engine/ui/layout/grid_layout_group.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace engine {

namespace {
// Division rounded up: 7 children at 3 a line give (7 + 2) / 3 = 3 lines.
int CeilDiv(int a, int b) { return b <= 0 ? a : (a + b - 1) / b; }
}  // namespace

int GridLayoutGroup::CellsFitting(float extent, int axis) const {
  const float step = axis == 0 ? cell_size_.x + spacing_.x : cell_size_.y + spacing_.y;
  const float inset = static_cast<float>(axis == 0 ? padding().horizontal() : padding().vertical());
  const float gap = axis == 0 ? spacing_.x : spacing_.y;
  if (!(step > 0)) return INT_MAX;  // cells without extent: all fit
  // A row of n cells has only n - 1 gaps, so one gap is added before dividing: an extent of 320
  // without padding, cells of 100 and gaps of 10 give 330 / 110 = 3. The small extra keeps
  // rounding from losing a cell that just fits.
  const float fit = std::floor((extent - inset + gap + 0.001f) / step);
  // Compared as a float first, since casting a value beyond the int range is undefined.
  return fit >= static_cast<float>(INT_MAX) ? INT_MAX : std::max(1, static_cast<int>(fit));
}

void GridLayoutGroup::CalculateLayoutInputHorizontal() {
  LayoutGroup::CalculateLayoutInputHorizontal();
  const int count = static_cast<int>(rectChildren().size());
  int minColumns = 1, preferredColumns = 1;
  if (constraint_ == Constraint::FixedColumnCount) {
    minColumns = preferredColumns = constraint_count_;
  } else if (constraint_ == Constraint::FixedRowCount) {
    minColumns = preferredColumns = CeilDiv(count, constraint_count_);
  } else {
    // Flexible grids can shrink to one column but prefer a roughly square block: 10 children ask
    // for 4 columns.
    preferredColumns = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(count))));
  }
  const float padding = static_cast<float>(this->padding().horizontal());
  auto width = [&](int columns) {
    // The last column has no gap after it: 3 columns of 100, 10 apart, take 330 - 10 = 320 plus
    // padding.
    return padding + (cell_size_.x + spacing_.x) * static_cast<float>(columns) - spacing_.x;
  };
  SetLayoutInputForAxis(width(minColumns), width(preferredColumns), -1, 0);
}

void GridLayoutGroup::CalculateLayoutInputVertical() {
  const int count = static_cast<int>(rectChildren().size());
  int rows = 1;
  if (constraint_ == Constraint::FixedColumnCount) {
    rows = CeilDiv(count, constraint_count_);
  } else if (constraint_ == Constraint::FixedRowCount) {
    rows = constraint_count_;
  } else {
    const RectTransform* rt = rectTransform();
    rows = CeilDiv(count, CellsFitting(rt ? rt->rect().width : 0, 0));
  }
  const float height =
      static_cast<float>(padding().vertical()) + (cell_size_.y + spacing_.y) * static_cast<float>(rows) - spacing_.y;
  SetLayoutInputForAxis(height, height, -1, 1);
}

void GridLayoutGroup::SetCellsAlongAxis(int axis) {
  const auto& children = rectChildren();
  // The horizontal pass only sizes the cells; positions need both axes and come with the second.
  if (axis == 0) {
    // With both anchors on the upper-left corner the size delta is the size itself, so each child
    // becomes exactly one cell.
    for (RectTransform* child : children) {
      child->set_anchorMin({0, 1});
      child->set_anchorMax({0, 1});
      child->set_sizeDelta(cell_size_);
    }
    return;
  }
  const RectTransform* rt = rectTransform();
  if (rt == nullptr || children.empty()) return;
  const int count = static_cast<int>(children.size());
  int columns = 1, rows = 1;
  if (constraint_ == Constraint::FixedColumnCount) {
    columns = constraint_count_;
    rows = CeilDiv(count, columns);
  } else if (constraint_ == Constraint::FixedRowCount) {
    rows = constraint_count_;
    columns = CeilDiv(count, rows);
  } else {
    columns = CellsFitting(rt->rect().width, 0);
    rows = CellsFitting(rt->rect().height, 1);
  }
  const bool byRows = start_axis_ == Axis::Horizontal;
  // Only the count along the start axis decides where a line breaks; the other one just limits the
  // used block below.
  const int perLine = std::max(1, byRows ? columns : rows);
  const int lines = CeilDiv(count, perLine);
  // Trimmed to the cells in use, so that alignment moves the real block: 2 children where 4
  // columns fit use 2 columns. The empty case returned earlier, which keeps the upper bounds at 1
  // or more, as std::clamp needs.
  const int usedColumns = byRows ? std::clamp(columns, 1, count) : std::clamp(columns, 1, lines);
  const int usedRows = byRows ? std::clamp(rows, 1, lines) : std::clamp(rows, 1, count);
  const float needX = static_cast<float>(usedColumns) * cell_size_.x + static_cast<float>(usedColumns - 1) * spacing_.x;
  const float needY = static_cast<float>(usedRows) * cell_size_.y + static_cast<float>(usedRows - 1) * spacing_.y;
  const float startX = GetStartOffset(0, needX), startY = GetStartOffset(1, needY);
  // The corner's value holds two flags: 1 is right, 2 is lower, so LowerRight (3) mirrors both
  // axes. The enum's numbers must stay as they are.
  const int corner = static_cast<int>(start_corner_);
  for (int i = 0; i < count; ++i) {
    // By rows with 3 a line, child 3 lands at x = 0, y = 1; starting from UpperRight its x becomes
    // 3 - 1 - 0 = 2.
    int x = byRows ? i % perLine : i / perLine;
    int y = byRows ? i / perLine : i % perLine;
    if (corner % 2 == 1) x = usedColumns - 1 - x;
    if (corner / 2 == 1) y = usedRows - 1 - y;
    SetChildAlongAxisWithScale(*children[static_cast<size_t>(i)], 0,
                               startX + (cell_size_.x + spacing_.x) * static_cast<float>(x), cell_size_.x, 1);
    SetChildAlongAxisWithScale(*children[static_cast<size_t>(i)], 1,
                               startY + (cell_size_.y + spacing_.y) * static_cast<float>(y), cell_size_.y, 1);
  }
}

}  // namespace engine
