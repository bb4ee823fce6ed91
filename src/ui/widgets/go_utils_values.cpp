// GOUtils: the value animators.
#include "ui/widgets/go_utils.h"
#include "ui/widgets/ui_value_to.h"

namespace qv {

using engine::GameObject;
using QuorvanUI::UIMultiImageValueTo;

// The first call adds the animator and later ones reuse it, so a new run on the same object goes
// to the component that handled the previous one.
void GOUtils::TextValueTo(GameObject* obj, float beginNum, float endNum, float duration, const std::string& format,
                          float deltaTime, const Action& endAction, bool isUpdateByDelta) {
  if (obj == nullptr) return;
  obj->GetOrAddComponent<QuorvanUI::UITextValueTo>()->ExecValueTo(beginNum, endNum, duration, format, deltaTime,
                                                                  endAction, isUpdateByDelta);
}

// Adds its animator when needed, as TextValueTo does, but takes no format or time step.
void GOUtils::ScrollBarValueTo(GameObject* obj, float beginNum, float endNum, float duration, const Action& endAction,
                               bool isUpdateByDelta) {
  if (obj == nullptr) return;
  obj->GetOrAddComponent<QuorvanUI::UIScrollbarValueTo>()->ExecValueTo(beginNum, endNum, duration, endAction,
                                                                       isUpdateByDelta);
}

// Takes the same arguments as ScrollBarValueTo but drives a separate component, so an object can
// hold both.
void GOUtils::ImageValueTo(GameObject* obj, float beginNum, float endNum, float duration, const Action& endAction,
                           bool isUpdateByDelta) {
  if (obj == nullptr) return;
  obj->GetOrAddComponent<QuorvanUI::UIImageValueTo>()->ExecValueTo(beginNum, endNum, duration, endAction,
                                                                   isUpdateByDelta);
}

// Unlike the animators above, this one must already be on the object. Without it nothing runs and
// endAction is not called. Each end of the run is given as a percent together with a value index.
void GOUtils::MultiImageValueTo(GameObject* obj, float beginPercent, int beginValueIndex, float endPercent,
                                int endValueIndex, float duration, const Action& endAction, bool isUpdateByDelta) {
  if (obj == nullptr) return;
  if (auto* bar = obj->GetComponent<UIMultiImageValueTo>()) {
    bar->ExecValueTo(beginPercent, beginValueIndex, endPercent, endValueIndex, duration, endAction, isUpdateByDelta);
  }
}

// Set separately from the endAction of MultiImageValueTo, and dropped if the component is absent.
void GOUtils::SetMultiImageSingleEndCallBack(GameObject* obj, const UIMultiImageValueTo::SingleEndCallBack& callback) {
  if (obj == nullptr) return;
  if (auto* bar = obj->GetComponent<UIMultiImageValueTo>()) bar->SetSingleEndCallBack(callback);
}

// Acts only on an existing component and never adds one.
void GOUtils::ResetMultiImageValueTo(GameObject* obj) {
  if (obj == nullptr) return;
  if (auto* bar = obj->GetComponent<UIMultiImageValueTo>()) bar->Reset();
}

}  // namespace qv
