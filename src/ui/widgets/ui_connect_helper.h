// Places a second rectangle (the brother) right beside its own, on one side with a spacing
// (added on every side: on the left and bottom a positive spacing narrows the gap). It does so
// when it starts and whenever its own rectangle changes size. Main thread only.
#pragma once

#include "engine/ui/rect/rect_transform.h"
#include "engine/ui/rect/ui_behaviour.h"

namespace qv {

class UIConnectHelper : public engine::UIBehaviour {
 public:
  enum class ConnectType { Left = 0, Right = 1, Top = 2, Bottom = 3 };

  void Start() override { FitPosition(); }
  void OnRectTransformDimensionsChange() override { FitPosition(); }
  // Moves the brother beside the own rectangle; nothing without a brother.
  void FitPosition();
  engine::RectTransform* rectTransform();

  engine::Ref<engine::RectTransform> brother;
  ConnectType connectType = ConnectType::Right;
  float spacing = 0;

 private:
  engine::Ref<engine::RectTransform> _tr;
};

}  // namespace qv
