// The roles in automatic layout. Layout elements report minimum, preferred and flexible sizes
// (-1: no opinion); controllers set rectangles' sizes and positions, groups those of their
// children, self-controllers (fitters) their own. Layout runs horizontally first (inputs
// bottom-up, then control top-down), then vertically, so heights may follow widths.
#pragma once

namespace engine {

class ILayoutElement {
 public:
  virtual void CalculateLayoutInputHorizontal() = 0;
  virtual void CalculateLayoutInputVertical() = 0;
  virtual float minWidth() const = 0;
  virtual float preferredWidth() const = 0;
  virtual float flexibleWidth() const = 0;
  virtual float minHeight() const = 0;
  virtual float preferredHeight() const = 0;
  virtual float flexibleHeight() const = 0;
  // Among the elements of one object, the highest priority that has an opinion wins.
  virtual int layoutPriority() const = 0;

 protected:
  ~ILayoutElement() = default;
};

class ILayoutController {
 public:
  virtual void SetLayoutHorizontal() = 0;
  virtual void SetLayoutVertical() = 0;

 protected:
  ~ILayoutController() = default;
};

// Controls its children.
class ILayoutGroup : public ILayoutController {
 protected:
  ~ILayoutGroup() = default;
};

// Controls its own rectangle.
class ILayoutSelfController : public ILayoutController {
 protected:
  ~ILayoutSelfController() = default;
};

// A child that its parent group leaves out.
class ILayoutIgnorer {
 public:
  virtual bool ignoreLayout() const = 0;

 protected:
  ~ILayoutIgnorer() = default;
};

}  // namespace engine
