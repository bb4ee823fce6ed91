/*
 * Turns elapsed time into a layer index and a fill fraction and draws them on the layer images.
 * ExecValueTo fixes both ends and the speed, Update derives the current point, and End sets the
 * exact end values before finishing. They draw through UpdateLayer, which compares the value index
 * with the one drawn last and reports a change once per call, even when several layers were
 * skipped.
 */
#include "ui/widgets/ui_multi_image_value_to.h"

#include <cmath>

#include "engine/core/gameobject.h"

namespace qv::QuorvanUI {

namespace {

// The non-negative layer of `valueIndex` among `count` entries (0 for a negative remainder).
int LayerOf(int valueIndex, int count) {
  // The remainder keeps the sign of the dividend: with 3 entries, 4 gives 1, while -1 gives -1 and
  // becomes 0. `count` must not be 0, so callers rule out empty lists first.
  const int r = valueIndex % count;
  return r < 0 ? 0 : r;
}

}  // namespace

engine::Image* UIMultiImageValueTo::ImageAt(int index) const {
  if (_uiImageList.empty()) return nullptr;
  if (index < 0 || index >= imageCount()) index = 0;
  return _uiImageList[static_cast<size_t>(index)].get();
}

void UIMultiImageValueTo::ExecValueTo(float beginPercent, int beginValueIndex, float endPercent, int endValueIndex,
                                      float duration, const Action& endAction, bool isUpdateByDelta) {
  if (beginPercent < 0) beginPercent = _curPercent;
  if (beginValueIndex < 0) beginValueIndex = _curValueIndex;
  _beginPercent = beginPercent;
  _beginValueIndex = beginValueIndex;
  _endPercent = endPercent;
  _endValueIndex = endValueIndex;
  Arm(duration, endAction, isUpdateByDelta);
  _curPercent = duration <= 0 ? endPercent : beginPercent;
  _curValueIndex = duration <= 0 ? endValueIndex : beginValueIndex;
  // Layers per second. From layer 0 at 0.5 to layer 2 at 0.25 in 2 seconds it is (2.25 - 0.5) / 2
  // = 0.875; after 1 second Update gets 1.375, which is layer 1 at 0.375.
  _speed =
      duration == 0
          ? 0
          : ((static_cast<float>(endValueIndex) + endPercent) - (static_cast<float>(beginValueIndex) + beginPercent)) /
                duration;
  UpdateLayer();
  if ((_curPercent == _endPercent && _curValueIndex == _endValueIndex) || duration <= 0) End(duration <= 0);
}

void UIMultiImageValueTo::Update() {
  if (!Advance()) return;
  const float t = elapsed();
  if (t >= _duration) return End(true);
  const float p = _beginPercent + t * _speed;
  _curValueIndex = _beginValueIndex + static_cast<int>(std::trunc(p)) - (p < 0 ? 1 : 0);
  _curPercent = std::fmod(p, 1.0f);
  UpdateLayer();
  if (_curPercent == _endPercent && _curValueIndex == _endValueIndex) End(true);
}

void UIMultiImageValueTo::End(bool callEnd) {
  _curPercent = _endPercent;
  _curValueIndex = _endValueIndex;
  UpdateLayer();
  Finish(callEnd);
}

void UIMultiImageValueTo::UpdateLayer() {
  if (_uiImageList.empty()) return;  // nothing to draw a layer with
  _curImageIndex = LayerOf(_curValueIndex, imageCount());
  _curColorIndex = _uiColorList.empty() ? -1 : LayerOf(_curValueIndex, colorCount());
  engine::Image* current = uiImage();
  engine::Image* last = uiLastImage();
  // After Reset the last index is -1, so the first draw of layer 0 counts as rising.
  if (_curValueIndex != _lastValueIndex) {
    const bool rising = _curValueIndex > _lastValueIndex;
    if (rising) {
      // With a single image, last and current are the same object, so this full fill has to come
      // before the final set_fillAmount.
      if (last) last->set_fillAmount(1);
      if (current) {
        current->transform()->SetAsLastSibling();
        if (_curColorIndex >= 0) current->set_color(_uiColorList[static_cast<size_t>(_curColorIndex)]);
      }
    } else if (last) {
      last->transform()->SetAsFirstSibling();
    }
    if (_onSingleEnd) _onSingleEnd(rising, _curValueIndex);
    _singleEndEvent.Invoke();
  }
  if (current) current->set_fillAmount(_curPercent);
  // Updated after the callbacks, so uiLastImage() still gives the old layer inside them.
  _lastImageIndex = _curImageIndex;
  _lastValueIndex = _curValueIndex;
}

void UIMultiImageValueTo::Reset() {
  // Listeners run before the values are cleared and can still read the old ones.
  _startEvent.Invoke();
  _curPercent = 0;
  _beginTime = 0;
  _nowTime = 0;
  _speed = 0;
  _duration = 1;
  _lastImageIndex = _lastValueIndex = -1;
  _curImageIndex = _curColorIndex = _curValueIndex = 0;
  _beginValueIndex = _endValueIndex = 0;
  _beginPercent = _endPercent = 0;
}

void UIMultiImageValueTo::OnDestroy() {
  UIValueToClock::OnDestroy();
  _onSingleEnd = nullptr;
  _startEvent.RemoveAllListeners();
  _singleEndEvent.RemoveAllListeners();
}

}  // namespace qv::QuorvanUI
