// The eight tuning values a loop list takes at initialisation: fetch and recycle distances at
// both ends, the snap motion's smoothing and thresholds, and the size assumed for an item not
// measured yet.
#pragma once

namespace qv {

class LoopListViewInitParam {
 public:
  // A parameter object with the defaults.
  static LoopListViewInitParam CopyDefaultInitParam() { return LoopListViewInitParam(); }

  float mDistanceForRecycle0 = 300;
  float mDistanceForNew0 = 200;
  float mDistanceForRecycle1 = 300;
  float mDistanceForNew1 = 200;
  float mSmoothDumpRate = 0.3f;
  float mSnapFinishThreshold = 0.01f;
  float mSnapVecThreshold = 145;
  float mItemDefaultWithPaddingSize = 20;
};

}  // namespace qv
