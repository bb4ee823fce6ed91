// The script interface of the engine's canvas UI toolkit: one wrapper per bound type, each
// registering its type under the engine's name. BindEngineUI's list
// (lua/bindings/bind_engine_ui.cpp) runs them bases first. Main thread only.
#pragma once

struct lua_State;

namespace qv {

#define QV_UI_WRAPPER(name)        \
  struct name {                    \
    static void reg(lua_State* L); \
  }

// The behaviour base and the once-a-frame rebuild.
QV_UI_WRAPPER(Lua_UIBehaviour);
QV_UI_WRAPPER(Lua_CanvasUpdate);
QV_UI_WRAPPER(Lua_CanvasUpdateRegistry);
QV_UI_WRAPPER(Lua_GraphicRegistry);

// Canvases.
QV_UI_WRAPPER(Lua_Canvas);
QV_UI_WRAPPER(Lua_CanvasGroup);
QV_UI_WRAPPER(Lua_RectTransformUtility);
QV_UI_WRAPPER(Lua_TextAnchor);

// Graphics.
QV_UI_WRAPPER(Lua_Graphic);
QV_UI_WRAPPER(Lua_MaskableGraphic);
QV_UI_WRAPPER(Lua_MaskableGraphic_CullStateChangedEvent);
QV_UI_WRAPPER(Lua_Image);
QV_UI_WRAPPER(Lua_Image_Type);
QV_UI_WRAPPER(Lua_RawImage);
QV_UI_WRAPPER(Lua_Text);
QV_UI_WRAPPER(Lua_Shadow);
QV_UI_WRAPPER(Lua_Outline);

// Layout.
QV_UI_WRAPPER(Lua_LayoutGroup);
QV_UI_WRAPPER(Lua_HorizontalOrVerticalLayoutGroup);
QV_UI_WRAPPER(Lua_HorizontalLayoutGroup);
QV_UI_WRAPPER(Lua_VerticalLayoutGroup);
QV_UI_WRAPPER(Lua_GridLayoutGroup);
QV_UI_WRAPPER(Lua_LayoutElement);
QV_UI_WRAPPER(Lua_LayoutRebuilder);
QV_UI_WRAPPER(Lua_LayoutUtility);

// Masking and clipping.
QV_UI_WRAPPER(Lua_Mask);
QV_UI_WRAPPER(Lua_MaskUtilities);
QV_UI_WRAPPER(Lua_RectMask2D);
QV_UI_WRAPPER(Lua_Clipping);
QV_UI_WRAPPER(Lua_ClipperRegistry);

// The event system's executor, the transitions' values and the controls with their events.
QV_UI_WRAPPER(Lua_ExecuteEvents);
QV_UI_WRAPPER(Lua_ColorBlock);
QV_UI_WRAPPER(Lua_SpriteState);
QV_UI_WRAPPER(Lua_AnimationTriggers);
QV_UI_WRAPPER(Lua_Selectable);
QV_UI_WRAPPER(Lua_Button);
QV_UI_WRAPPER(Lua_Button_ButtonClickedEvent);
QV_UI_WRAPPER(Lua_Toggle);
QV_UI_WRAPPER(Lua_Toggle_ToggleEvent);
QV_UI_WRAPPER(Lua_ToggleGroup);
QV_UI_WRAPPER(Lua_Slider);
QV_UI_WRAPPER(Lua_Slider_SliderEvent);
QV_UI_WRAPPER(Lua_Scrollbar);
QV_UI_WRAPPER(Lua_Scrollbar_ScrollEvent);
QV_UI_WRAPPER(Lua_ScrollRect);
QV_UI_WRAPPER(Lua_ScrollRect_ScrollRectEvent);
QV_UI_WRAPPER(Lua_Dropdown);
QV_UI_WRAPPER(Lua_Dropdown_OptionData);
QV_UI_WRAPPER(Lua_Dropdown_OptionDataList);
QV_UI_WRAPPER(Lua_Dropdown_DropdownEvent);
QV_UI_WRAPPER(Lua_InputField);
QV_UI_WRAPPER(Lua_InputField_ContentType);
QV_UI_WRAPPER(Lua_InputField_InputType);
QV_UI_WRAPPER(Lua_InputField_SubmitEvent);
QV_UI_WRAPPER(Lua_InputField_OnChangeEvent);

#undef QV_UI_WRAPPER

}  // namespace qv
