// Named curve assets as eases, cached per engine. The loader that finds a curve by name is
// replaceable (scripts install their own); by default it reads the curve asset of that name
// from the built-in resources. A curve that cannot be found is logged and the ease is linear;
// a failed load is not remembered, so the next request asks the loader again. Main thread only.
#pragma once

#include <string>

#include "anim/ease_curve.h"
#include "anim/ease_func.h"
#include "services/queue/callback.h"

namespace qv::UAnimation {

class CustomEase {
 public:
  using Loader = Callback<EaseCurve*(std::string)>;

  // The current engine's loader; none (as at start) means the default one.
  static Loader& loader();
  static void set_loader(Loader loader) { CustomEase::loader() = std::move(loader); }

  // The ease of the curve named `name`, loading it on first use.
  static EaseFunction GetEaseFunc(const std::string& name);
};

}  // namespace qv::UAnimation
