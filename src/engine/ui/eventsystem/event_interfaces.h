// The handler roles: a component that implements one receives that event when the event system
// (or ExecuteEvents) sends it to the component's object. Roles combine freely; the event system
// looks them up per component type once (ComponentCast). Main thread only.
#pragma once

namespace engine {

class AxisEventData;
class BaseEventData;
class PointerEventData;

// The pointer came over the object or one of its children.
class IPointerEnterHandler {
 public:
  virtual void OnPointerEnter(PointerEventData& eventData) = 0;

 protected:
  ~IPointerEnterHandler() = default;
};

// The pointer left the object and its children.
class IPointerExitHandler {
 public:
  virtual void OnPointerExit(PointerEventData& eventData) = 0;

 protected:
  ~IPointerExitHandler() = default;
};

class IPointerDownHandler {
 public:
  virtual void OnPointerDown(PointerEventData& eventData) = 0;

 protected:
  ~IPointerDownHandler() = default;
};

// The press of this object ended (released, or taken over by a drag elsewhere).
class IPointerUpHandler {
 public:
  virtual void OnPointerUp(PointerEventData& eventData) = 0;

 protected:
  ~IPointerUpHandler() = default;
};

// A release on the object that took the press, with no drag begun.
class IPointerClickHandler {
 public:
  virtual void OnPointerClick(PointerEventData& eventData) = 0;

 protected:
  ~IPointerClickHandler() = default;
};

// A press found this object as the receiver of a drag that may follow (it may turn the drag
// threshold off).
class IInitializePotentialDragHandler {
 public:
  virtual void OnInitializePotentialDrag(PointerEventData& eventData) = 0;

 protected:
  ~IInitializePotentialDragHandler() = default;
};

class IBeginDragHandler {
 public:
  virtual void OnBeginDrag(PointerEventData& eventData) = 0;

 protected:
  ~IBeginDragHandler() = default;
};

class IDragHandler {
 public:
  virtual void OnDrag(PointerEventData& eventData) = 0;

 protected:
  ~IDragHandler() = default;
};

class IEndDragHandler {
 public:
  virtual void OnEndDrag(PointerEventData& eventData) = 0;

 protected:
  ~IEndDragHandler() = default;
};

// A drag ended over this object.
class IDropHandler {
 public:
  virtual void OnDrop(PointerEventData& eventData) = 0;

 protected:
  ~IDropHandler() = default;
};

class IScrollHandler {
 public:
  virtual void OnScroll(PointerEventData& eventData) = 0;

 protected:
  ~IScrollHandler() = default;
};

class ISelectHandler {
 public:
  virtual void OnSelect(BaseEventData& eventData) = 0;

 protected:
  ~ISelectHandler() = default;
};

class IDeselectHandler {
 public:
  virtual void OnDeselect(BaseEventData& eventData) = 0;

 protected:
  ~IDeselectHandler() = default;
};

// The submit key (Return) while the object is selected.
class ISubmitHandler {
 public:
  virtual void OnSubmit(BaseEventData& eventData) = 0;

 protected:
  ~ISubmitHandler() = default;
};

// The cancel key (Escape) while the object is selected.
class ICancelHandler {
 public:
  virtual void OnCancel(BaseEventData& eventData) = 0;

 protected:
  ~ICancelHandler() = default;
};

// An arrow key while the object is selected.
class IMoveHandler {
 public:
  virtual void OnMove(AxisEventData& eventData) = 0;

 protected:
  ~IMoveHandler() = default;
};

// Every frame while the object is selected.
class IUpdateSelectedHandler {
 public:
  virtual void OnUpdateSelected(BaseEventData& eventData) = 0;

 protected:
  ~IUpdateSelectedHandler() = default;
};

}  // namespace engine
