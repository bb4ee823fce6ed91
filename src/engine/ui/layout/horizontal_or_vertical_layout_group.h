// Groups that put their children in a row (horizontal) or a column (vertical), `spacing` apart.
// Along the row a child gets a size between its minimum and preferred size, as the room allows,
// plus a share of any room left by its flexible size; across it fills the group up to its
// preferred size (or all of it when flexible). Children keep their own size on an axis the group
// does not control; force-expand makes every child flexible; child scale counts the children's
// local scale; reverse arrangement lays them out last first. Main thread only.
#pragma once

#include "engine/ui/layout/layout_group.h"

namespace engine {

class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
 public:
  float spacing() const { return spacing_; }
  void set_spacing(float v) { SetFinite(spacing_, v); }
  bool childForceExpandWidth() const { return force_expand_[0]; }
  void set_childForceExpandWidth(bool on) { SetProperty(force_expand_[0], on); }
  bool childForceExpandHeight() const { return force_expand_[1]; }
  void set_childForceExpandHeight(bool on) { SetProperty(force_expand_[1], on); }
  bool childControlWidth() const { return control_[0]; }
  void set_childControlWidth(bool on) { SetProperty(control_[0], on); }
  bool childControlHeight() const { return control_[1]; }
  void set_childControlHeight(bool on) { SetProperty(control_[1], on); }
  bool childScaleWidth() const { return scale_[0]; }
  void set_childScaleWidth(bool on) { SetProperty(scale_[0], on); }
  bool childScaleHeight() const { return scale_[1]; }
  void set_childScaleHeight(bool on) { SetProperty(scale_[1], on); }
  bool reverseArrangement() const { return reverse_; }
  void set_reverseArrangement(bool on) { SetProperty(reverse_, on); }

 protected:
  // The sizes the group needs along `axis` (0 horizontal, 1 vertical); `isVertical` says which
  // way the group runs.
  void CalcAlongAxis(int axis, bool isVertical);
  void SetChildrenAlongAxis(int axis, bool isVertical);

 private:
  struct ChildSizes {
    float min, preferred, flexible;
  };
  ChildSizes GetChildSizes(const RectTransform& child, int axis) const;
  void SetFinite(float& field, float v);

  float spacing_ = 0;
  bool force_expand_[2] = {true, true};
  bool control_[2] = {true, true};
  bool scale_[2] = {false, false};
  bool reverse_ = false;
};

class HorizontalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1, false); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, false); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, false); }
};

class VerticalLayoutGroup final : public HorizontalOrVerticalLayoutGroup {
 public:
  void CalculateLayoutInputHorizontal() override;
  void CalculateLayoutInputVertical() override { CalcAlongAxis(1, true); }
  void SetLayoutHorizontal() override { SetChildrenAlongAxis(0, true); }
  void SetLayoutVertical() override { SetChildrenAlongAxis(1, true); }
};

}  // namespace engine
