// A group that lays its children out in cells of one size, `spacing` apart, filling rows
// (start axis horizontal) or columns from the start corner. The constraint fixes the number of
// columns or rows; flexible fits as many cells per row as the width allows. Main thread only.
#pragma once

#include "engine/ui/layout/layout_group.h"

namespace engine {

class GridLayoutGroup final : public LayoutGroup {
 public:
  enum class Corner { UpperLeft = 0, UpperRight = 1, LowerLeft = 2, LowerRight = 3 };
  enum class Axis { Horizontal = 0, Vertical = 1 };
  enum class Constraint { Flexible = 0, FixedColumnCount = 1, FixedRowCount = 2 };

  Corner startCorner() const { return start_corner_; }
  void set_startCorner(Corner c) { SetProperty(start_corner_, c); }
  Axis startAxis() const { return start_axis_; }
  void set_startAxis(Axis a) { SetProperty(start_axis_, a); }
  Vector2 cellSize() const { return cell_size_; }
  void set_cellSize(Vector2 v) {
    if (v.finite()) SetProperty(cell_size_, v);
  }
  Vector2 spacing() const { return spacing_; }
  void set_spacing(Vector2 v) {
    if (v.finite()) SetProperty(spacing_, v);
  }
  Constraint constraint() const { return constraint_; }
  void set_constraint(Constraint c) { SetProperty(constraint_, c); }
  // At least 1.
  int constraintCount() const { return constraint_count_; }
  void set_constraintCount(int n) { SetProperty(constraint_count_, std::max(1, n)); }

  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override;
  void SetLayoutHorizontal() override { SetCellsAlongAxis(0); }
  void SetLayoutVertical() override { SetCellsAlongAxis(1); }

 private:
  // Cells that fit in `extent` along an axis (at least 1).
  int CellsFitting(float extent, int axis) const;
  void SetCellsAlongAxis(int axis);

  Corner start_corner_ = Corner::UpperLeft;
  Axis start_axis_ = Axis::Horizontal;
  Vector2 cell_size_{100, 100};
  Vector2 spacing_;
  Constraint constraint_ = Constraint::Flexible;
  int constraint_count_ = 2;
};

}  // namespace engine
