/*
 * Supplies the middle one of the three registration lists, for the canvas UI types. It is built on
 * the first call and handed out by reference; AllBindLists copies it in after the engine core's
 * types and before the program's own classes. The entries run in the order written, so moving one
 * can break another that builds on it.
 */
#include "lua/bindings/bind_lists.h"
#include "lua/bindings/engine_ui/engine_ui_bindings.h"

namespace qv {

// The canvas UI toolkit's types, bases first.
const BindList& BindEngineUI::GetBindList() {
  // Keep a base above what derives from it, as with LayoutGroup, HorizontalOrVerticalLayoutGroup
  // and then HorizontalLayoutGroup, and an owner above its nested types, as with Button and its
  // ButtonClickedEvent.
  static const BindList list = {
      &Lua_UIBehaviour::reg,
      &Lua_CanvasUpdate::reg,
      &Lua_CanvasUpdateRegistry::reg,
      &Lua_GraphicRegistry::reg,
      &Lua_Canvas::reg,
      &Lua_CanvasGroup::reg,
      &Lua_RectTransformUtility::reg,
      &Lua_TextAnchor::reg,
      &Lua_Graphic::reg,
      &Lua_MaskableGraphic::reg,
      &Lua_MaskableGraphic_CullStateChangedEvent::reg,
      &Lua_Image::reg,
      &Lua_Image_Type::reg,
      &Lua_RawImage::reg,
      &Lua_Text::reg,
      &Lua_Shadow::reg,
      &Lua_Outline::reg,
      &Lua_LayoutGroup::reg,
      &Lua_HorizontalOrVerticalLayoutGroup::reg,
      &Lua_HorizontalLayoutGroup::reg,
      &Lua_VerticalLayoutGroup::reg,
      &Lua_GridLayoutGroup::reg,
      &Lua_LayoutElement::reg,
      &Lua_LayoutRebuilder::reg,
      &Lua_LayoutUtility::reg,
      &Lua_Mask::reg,
      &Lua_MaskUtilities::reg,
      &Lua_RectMask2D::reg,
      &Lua_Clipping::reg,
      &Lua_ClipperRegistry::reg,
      &Lua_ExecuteEvents::reg,
      &Lua_ColorBlock::reg,
      &Lua_SpriteState::reg,
      &Lua_AnimationTriggers::reg,
      &Lua_Selectable::reg,
      &Lua_Button::reg,
      &Lua_Button_ButtonClickedEvent::reg,
      &Lua_Toggle::reg,
      &Lua_Toggle_ToggleEvent::reg,
      &Lua_ToggleGroup::reg,
      &Lua_Slider::reg,
      &Lua_Slider_SliderEvent::reg,
      &Lua_Scrollbar::reg,
      &Lua_Scrollbar_ScrollEvent::reg,
      &Lua_ScrollRect::reg,
      &Lua_ScrollRect_ScrollRectEvent::reg,
      &Lua_Dropdown::reg,
      &Lua_Dropdown_OptionData::reg,
      &Lua_Dropdown_OptionDataList::reg,
      &Lua_Dropdown_DropdownEvent::reg,
      &Lua_InputField::reg,
      &Lua_InputField_ContentType::reg,
      &Lua_InputField_InputType::reg,
      &Lua_InputField_SubmitEvent::reg,
      &Lua_InputField_OnChangeEvent::reg,
  };
  return list;
}

}  // namespace qv
