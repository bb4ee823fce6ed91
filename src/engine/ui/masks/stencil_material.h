// Stencil variants of materials, shared and counted: Add gives the variant of a base material
// for one stencil setting (made on first use, as a copy of the base with the stencil properties
// "_Stencil", "_StencilOp", "_StencilComp", "_StencilReadMask", "_StencilWriteMask" and
// "_ColorMask"), Remove gives one use back and destroys the variant with its last. One set per
// engine. Main thread only.
#pragma once

#include "engine/assets/material.h"

namespace engine {

enum class StencilOp {
  Keep = 0,
  Zero = 1,
  Replace = 2,
  IncrementSaturate = 3,
  DecrementSaturate = 4,
  Invert = 5,
  IncrementWrap = 6,
  DecrementWrap = 7
};
enum class CompareFunction {
  Disabled = 0,
  Never = 1,
  Less = 2,
  Equal = 3,
  LessEqual = 4,
  Greater = 5,
  NotEqual = 6,
  GreaterEqual = 7,
  Always = 8
};
// Which colour channels a draw writes (bits; 0 writes none).
enum ColorWriteMask : int {
  kColorWriteNone = 0,
  kColorWriteAlpha = 1,
  kColorWriteBlue = 2,
  kColorWriteGreen = 4,
  kColorWriteRed = 8,
  kColorWriteAll = 15
};

struct StencilMaterial {
  // The variant of `base` that draws where (stencil & readMask) compares to (stencilID &
  // readMask) and then applies `op` under writeMask; null for a null base.
  static Material* Add(Material* base, int stencilID, StencilOp op, CompareFunction compare, int colorWriteMask,
                       int readMask = 255, int writeMask = 255);
  // Gives back one use of a variant (others are ignored).
  static void Remove(Material* customMaterial);
  // Destroys every variant.
  static void ClearAll();
};

}  // namespace engine
