/*
 * Wraps a curve asset in a callable that rechecks the asset on each call.
 */
#include "anim/ease_curve.h"

namespace qv::UAnimation {

EaseFunction EaseCurve::AsEaseFunction() {
  return [asset = engine::Ref<EaseCurve>(this)](float t) { return asset ? asset->Ease(t) : t; };
}

}  // namespace qv::UAnimation
