/*
 * Adds a listener to the button beside it that passes each click on to onClick. Callback and data
 * are read at click time, so the owner may set or change them after the start.
 */
#include "ui/widgets/button_click_listener.h"

#include "engine/ui/controls/button.h"

namespace qv::Assets::UComponent::Component::UI::Button {

void ButtonClickListener::Start() {
  engine::UIBehaviour::Start();
  auto* button = gameObject()->GetComponent<engine::Button>();
  if (button == nullptr) return;
  // Lets a click that arrives after this component is gone do nothing.
  engine::Ref<ButtonClickListener> self(this);
  button->onClick().AddListener(
      [self] {
        ButtonClickListener* me = self.get();
        if (me == nullptr || !me->onClick) return;
        // Copies: the callback may replace them or destroy the object.
        const ClickCallback callback = me->onClick;
        const std::any data = me->data;
        callback(me->gameObject(), data);
      },
      this);
}

}  // namespace qv::Assets::UComponent::Component::UI::Button
