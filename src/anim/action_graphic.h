// Actions on the object's UI graphics: the alpha of its graphic (Fade), the alpha of its canvas
// group (GroupFadeTo, which adds the group when missing), the colour of its graphic
// (GraphicColorTo) and the fill amount of its image (ImageFill, clamped to the run's range).
// Start values are read at Go. GraphicColorTo and ImageFill do nothing on an object without a
// graphic or an image; Fade logs each frame it finds no graphic. Main thread only.
#pragma once

#include "anim/tween_action.h"
#include "engine/core/math.h"
#include "engine/ui/canvas/canvas_group.h"
#include "engine/ui/graphics/graphic.h"
#include "engine/ui/images/image.h"

namespace qv::UAnimation {

class Fade final : public IAction {
 public:
  void From(float v) { _from = v; }
  void To(float v) { _to = v; }
  // The alpha of the object's maskable graphic; "graphic is null:" and the object's name are
  // logged when it has none.
  void SetAlphaTo(float alpha);

  void Go() override { SetAlphaTo(_from); }
  void Update(float transTime, float realTime) override;

 private:
  float _from = 0;
  float _to = 0;
};

class GroupFadeTo final : public IAction {
 public:
  // Sets the group's alpha at once, as the start of the run (1 without a From).
  GroupFadeTo& From(float v);
  GroupFadeTo& To(float v);
  // The object's canvas group, added when missing; cached.
  engine::CanvasGroup* group();

  void Go() override {}
  void Update(float transTime, float realTime) override;

 private:
  float _to = 0;
  float _from = 1;
  engine::Ref<engine::CanvasGroup> _group;
};

class GraphicColorTo final : public IAction {
 public:
  void To(engine::Color color) { _toColor = color; }
  // The object's graphic, or null; cached.
  engine::Graphic* graphic();

  void Go() override;
  void Update(float transTime, float realTime) override;

 private:
  engine::Color _toColor{1, 1, 1, 1};
  engine::Color _fromColor;
  engine::Ref<engine::Graphic> _graphic;
};

class ImageFill final : public IAction {
 public:
  // Sets the fill amount at once, as the start of the run.
  ImageFill& From(float v);
  ImageFill& To(float v);
  // The object's image, or null; cached.
  engine::Image* image();

  void Update(float transTime, float realTime) override;

 private:
  engine::Ref<engine::Image> _image;
  float _from = 0;
  float _to = 1;
};

}  // namespace qv::UAnimation
