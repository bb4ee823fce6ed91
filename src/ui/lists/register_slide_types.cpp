/*
 * Registers three types by chaining calls on the builder that TypeRegistry::Register returns,
 * tying string keys to members of the classes. RegisterSlideLists in register_types.cpp registers
 * the same types under the same keys, so a changed key has to be changed in both places.
 */
#include "ui/lists/register_slide_types.h"

#include "engine/core/reflection.h"
#include "ui/lists/ui_slide_list.h"
#include "ui/lists/wheel_layout.h"

namespace qv {

void RegisterSlideListTypes() {
  using engine::TypeRegistry;
  // The keys keep the members' leading underscores. They are plain strings that the compiler does
  // not check, so renaming a member does not rename its key.
  TypeRegistry::Register<UISlideList>("UISlideList")
      .Field("_content", &UISlideList::_content)
      .Field("_selectTemplateIndex", &UISlideList::_selectTemplateIndex)
      .Field("_isHorizontal", &UISlideList::_isHorizontal)
      .Field("_isLoop", &UISlideList::_isLoop)
      .Field("_runningDuration", &UISlideList::_runningDuration)
      .Field("_autoPlayInterval", &UISlideList::_autoPlayInterval)
      .Field("_easeFunc", &UISlideList::_easeFunc)
      .Field("_slideScaleList", &UISlideList::_slideScaleList)
      .Field("_isDrag", &UISlideList::_isDrag)
      .Field("_dragDistance", &UISlideList::_dragDistance);
  // Designers wire a slot's own button to SelectSelf.
  TypeRegistry::Register<UISlideListItem>("UISlideListItem")
      .Event("_selectEvent", &UISlideListItem::selectEvent)
      .Event("_unSelectEvent", &UISlideListItem::unSelectEvent)
      .Event("_clickEvent", &UISlideListItem::clickEvent)
      .Method("SelectSelf", &UISlideListItem::SelectSelf);
  // This type exposes fields alone, with no events or methods for designers to wire.
  TypeRegistry::Register<WheelLayout>("WheelLayout")
      .Field("_virtualPositions", &WheelLayout::_virtualPositions)
      .Field("_currentIndex", &WheelLayout::_currentIndex)
      .Field("_sensitive", &WheelLayout::_sensitive)
      .Field("_rightVisibleIndex", &WheelLayout::_rightVisibleIndex)
      .Field("_leftVisibleIndex", &WheelLayout::_leftVisibleIndex)
      .Field("_content", &WheelLayout::_content);
}

}  // namespace qv
