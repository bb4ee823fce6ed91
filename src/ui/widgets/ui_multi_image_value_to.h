// A bar of stacked layer images that fills one layer after another, for values that run over
// several levels: a value is a layer (value) index and a fraction of that layer. Layer v is drawn
// by image v mod imageCount in colour v mod colorCount. On every change of layer the new layer's
// image is put on top (moving up) or the old one beneath (moving down), and the single-end
// callback and event report it. With no images the bar shows nothing. Main thread only.
#pragma once

#include <vector>

#include "engine/core/engine_event.h"
#include "engine/core/math.h"
#include "engine/ui/images/image.h"
#include "services/queue/callback.h"
#include "ui/widgets/ui_value_to.h"

namespace qv::QuorvanUI {

class UIMultiImageValueTo : public UIValueToClock {
 public:
  // Receives (moving up, the new value index) on every change of layer.
  using SingleEndCallBack = Callback<void(bool, int)>;

  // Animates from (beginValueIndex, beginPercent) to (endValueIndex, endPercent); negative begin
  // values take the current ones.
  void ExecValueTo(float beginPercent, int beginValueIndex, float endPercent, int endValueIndex, float duration,
                   const Action& endAction, bool isUpdateByDelta);
  // Back to the first layer, empty and idle; fires the start event.
  void Reset();
  void SetSingleEndCallBack(SingleEndCallBack callback) { _onSingleEnd = std::move(callback); }

  // The current layer's image (the first when out of range); null without images.
  engine::Image* uiImage() const { return ImageAt(_curImageIndex); }
  // The previous layer's image (the first when out of range); null without images.
  engine::Image* uiLastImage() const { return ImageAt(_lastImageIndex); }
  int curImageIndex() const { return _curImageIndex; }
  void set_curImageIndex(int index) { _curImageIndex = index; }
  int curColorIndex() const { return _curColorIndex; }
  int curValueIndex() const { return _curValueIndex; }
  void set_curValueIndex(int index) { _curValueIndex = index; }
  int imageCount() const { return static_cast<int>(_uiImageList.size()); }
  int colorCount() const { return static_cast<int>(_uiColorList.size()); }
  float curPercent() const { return _curPercent; }

  // Editor-set layers and colours.
  std::vector<engine::Ref<engine::Image>> _uiImageList;
  std::vector<engine::Color> _uiColorList;
  engine::EngineEvent<> _startEvent;
  engine::EngineEvent<> _singleEndEvent;

  void Start() override { Reset(); }
  void Update() override;
  void OnDestroy() override;

 private:
  engine::Image* ImageAt(int index) const;
  void UpdateLayer();
  void End(bool callEnd);

  int _curImageIndex = 0, _curColorIndex = -1, _curValueIndex = 0;
  SingleEndCallBack _onSingleEnd;
  int _beginValueIndex = 0, _endValueIndex = 0;
  float _beginPercent = 0, _endPercent = 0, _curPercent = 0;
  float _speed = 0;
  int _lastImageIndex = -1, _lastValueIndex = -1;
};

}  // namespace qv::QuorvanUI
