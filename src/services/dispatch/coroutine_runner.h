// Runs routines over frames for code that has no scene object of its own (bundle loaders,
// image downloads). Its object ("CoroutineRunner", kept across scene loads) is made on first
// use, one per engine; the routines end with it. Main thread only.
#pragma once

#include "engine/core/component.h"
#include "engine/core/routine.h"

namespace qv {

class CoroutineRunner : public engine::Behaviour {
 public:
  // Starts `routine` on the runner (running it to its first wait) and returns its handle.
  static engine::Routine Run(engine::Routine routine);
  // The runner of the current engine, or null before the first Run.
  static CoroutineRunner* Live();
};

}  // namespace qv
