// A drop-down: a selectable that shows one of its options (a text and an image) in its caption
// and, when clicked or submitted, lists them all to pick from.
//
// The template is the list's look, an inactive object of the scene (usually a child of the
// drop-down): somewhere inside it an item - the object of a Toggle, the parent of the item
// text - stands for one option. The option list is made on show: the template comes up, the
// item stays hidden, and every option gets an item of its own built from it (its rectangle,
// the toggle's transition and colours, the item's background image, the item text's font and
// look, the item image's look), stacked down from the item's place one item height apart, the
// item's parent grown to hold them all; the chosen option's toggle is on. Picking an item (a
// click on it, or Return while it is selected) sets the value and hides the list; a click on
// the drop-down while the list shows, Escape, or the drop-down leaving the hierarchy hide it
// too. Hiding destroys the made items and puts the template away.
//
// The value is the chosen option's index (clamped to the options, 0 without any). Setting it
// announces it through the value-changed event when it changes (SetValueWithoutNotify does
// not) and refreshes the caption; changing the options leaves the caption alone until
// RefreshShownValue. Handlers that keep changing the value are bounded
// (nested_announcements.h). Main thread only.
#pragma once

#include <string>
#include <vector>

#include "engine/assets/sprite.h"
#include "engine/core/engine_event.h"
#include "engine/ui/controls/nested_announcements.h"
#include "engine/ui/controls/selectable.h"
#include "engine/ui/rect/rect_transform.h"

namespace engine {

class Image;
class Text;
class Toggle;

class Dropdown : public Selectable, public IPointerClickHandler, public ISubmitHandler, public ICancelHandler {
 public:
  class OptionData {
   public:
    OptionData() = default;
    explicit OptionData(std::string text, Sprite* image = nullptr) : text(std::move(text)), image(image) {}
    std::string text;
    Ref<Sprite> image;
  };
  class OptionDataList {
   public:
    std::vector<OptionData> options;
  };
  class DropdownEvent : public EngineEvent<int> {};

  ~Dropdown() override;

  RectTransform* templateRect() const { return template_.get(); }
  void set_template(RectTransform* t);
  // The caption's text and image: the chosen option's.
  Text* captionText() const;
  void set_captionText(Text* t);
  Image* captionImage() const;
  void set_captionImage(Image* i);
  // The item's text and image in the template.
  Text* itemText() const;
  void set_itemText(Text* t);
  Image* itemImage() const;
  void set_itemImage(Image* i);

  std::vector<OptionData>& options() { return options_.options; }
  void set_options(std::vector<OptionData> options);
  void AddOptions(const std::vector<OptionData>& options);
  void AddOptions(const std::vector<std::string>& texts);
  void AddOptions(const std::vector<Sprite*>& images);
  void ClearOptions();
  DropdownEvent& onValueChanged() { return on_value_changed_; }

  int value() const { return value_; }
  void set_value(int v) { Set(v, true); }
  void SetValueWithoutNotify(int v) { Set(v, false); }
  // Shows the chosen option in the caption.
  void RefreshShownValue();

  // Makes the option list and shows it (nothing without a template that holds an item).
  void Show();
  void Hide();
  // Whether the option list shows.
  bool IsExpanded() const { return !items_.empty(); }

  void OnPointerClick(PointerEventData& eventData) override;
  void OnSubmit(BaseEventData& eventData) override;
  void OnCancel(BaseEventData& eventData) override;
  void OnDisable() override;
  void OnDestroy() override;
  void Start() override;

 private:
  void Set(int v, bool sendCallback);
  // The template's item: the toggle of the item text, else the template's first toggle.
  Toggle* FindItem() const;
  // Builds the item of option `index` from `prototype` at `offset` below it.
  Toggle* MakeItem(const Toggle& prototype, int index, float offset);
  void OnItemPicked(int index);

  Ref<RectTransform> template_;
  Ref<Text> caption_text_;
  Ref<Image> caption_image_;
  Ref<Text> item_text_;
  Ref<Image> item_image_;
  OptionDataList options_;
  int value_ = 0;
  DropdownEvent on_value_changed_;
  NestedAnnouncements announcements_;
  // The list while it shows: the items made, the hidden prototype and the item parent's height
  // before it grew.
  std::vector<Ref<GameObject>> items_;
  Ref<Toggle> prototype_;
  float content_height_ = 0;
};

}  // namespace engine
