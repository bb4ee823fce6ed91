/*
 * Interpolates an alpha, a colour or a fill amount and writes it to a UI component of the tween's
 * object at every Update. Setters store the end points, and transTime picks the value between
 * them. Fade looks its component up on each write, while the other actions keep a reference after
 * the first successful search.
 */
#include "anim/action_graphic.h"

#include "anim/lerp.h"
#include "anim/tween.h"
#include "engine/core/log.h"
#include "engine/ui/masks/maskable_graphic.h"

namespace qv::UAnimation {

void Fade::SetAlphaTo(float alpha) {
  engine::GameObject* go = tween()->gameObject();
  engine::MaskableGraphic* graphic = go->GetComponent<engine::MaskableGraphic>();
  if (graphic == nullptr) {
    engine::Debug::LogError("graphic is null:" + go->name());
    return;
  }
  // The whole colour is read and written back so that red, green and blue keep their current
  // values.
  engine::Color c = graphic->color();
  c.a = alpha;
  graphic->set_color(c);
}

void Fade::Update(float transTime, float) { SetAlphaTo(Lerp(_from, _to, transTime)); }

engine::CanvasGroup* GroupFadeTo::group() {
  if (!_group) _group = tween()->gameObject()->GetOrAddComponent<engine::CanvasGroup>();
  return _group.get();
}

GroupFadeTo& GroupFadeTo::From(float v) {
  if (engine::CanvasGroup* g = group()) g->set_alpha(v);
  _from = v;
  return *this;
}

GroupFadeTo& GroupFadeTo::To(float v) {
  _to = v;
  return *this;
}

void GroupFadeTo::Update(float transTime, float) {
  if (engine::CanvasGroup* g = group()) g->set_alpha(Lerp(_from, _to, transTime));
}

engine::Graphic* GraphicColorTo::graphic() {
  if (!_graphic) _graphic = tween()->gameObject()->GetComponent<engine::Graphic>();
  return _graphic.get();
}

void GraphicColorTo::Go() {
  if (engine::Graphic* g = graphic()) _fromColor = g->color();
}

// Uses only the reference that graphic() cached, normally in Go, so a frame never searches for the
// component.
void GraphicColorTo::Update(float transTime, float) {
  if (engine::Graphic* g = _graphic.get()) g->set_color(engine::Color::Lerp(_fromColor, _toColor, transTime));
}

engine::Image* ImageFill::image() {
  if (!_image) _image = tween()->gameObject()->GetComponent<engine::Image>();
  return _image.get();
}

ImageFill& ImageFill::From(float v) {
  _from = v;
  if (engine::Image* i = image()) i->set_fillAmount(v);
  return *this;
}

ImageFill& ImageFill::To(float v) {
  _to = v;
  return *this;
}

void ImageFill::Update(float transTime, float) {
  if (engine::Image* i = image()) i->set_fillAmount(ClampedLerp(_from, _to, transTime));
}

}  // namespace qv::UAnimation
