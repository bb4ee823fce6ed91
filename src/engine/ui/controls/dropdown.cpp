/*
 * Shows a list by cloning the template's item once per option, and closes it by destroying the
 * clones. Show activates the template, builds the clones, hides the original item and grows the
 * content; Hide reverses these steps, so the clones, the remembered prototype and the saved
 * content height belong to one open list. A clone's toggle reports a pick through its listener,
 * which sets the value and then hides the list. Set refreshes the caption before it announces a
 * change.
 */
#include "engine/ui/controls/dropdown.h"

#include <algorithm>
#include <map>

#include "engine/core/engine.h"
#include "engine/ui/controls/toggle.h"
#include "engine/ui/eventsystem/event_data.h"
#include "engine/ui/images/image.h"
#include "engine/ui/text/component/text.h"

namespace engine {

namespace {

void CopyRect(const RectTransform& from, RectTransform& to) {
  to.set_anchorMin(from.anchorMin());
  to.set_anchorMax(from.anchorMax());
  to.set_pivot(from.pivot());
  to.set_sizeDelta(from.sizeDelta());
  // Set last, so whatever the setters above do to the position is overwritten.
  to.set_anchoredPosition(from.anchoredPosition());
}

void CopyGraphic(const Graphic& from, Graphic& to) {
  to.set_color(from.color());
  to.set_raycastTarget(from.raycastTarget());
  to.set_material(from.material());
}

void CopyImage(const Image& from, Image& to) {
  CopyGraphic(from, to);
  to.set_sprite(from.sprite());
  to.set_type(from.type());
  to.set_preserveAspect(from.preserveAspect());
  to.set_fillCenter(from.fillCenter());
  to.set_fillMethod(from.fillMethod());
  to.set_fillAmount(from.fillAmount());
  to.set_fillClockwise(from.fillClockwise());
  to.set_fillOrigin(from.fillOrigin());
}

// The string itself is not copied here; ItemBuilder::Copy chooses between the option's text and
// the original's.
void CopyText(Text& from, Text& to) {
  CopyGraphic(from, to);
  to.set_font(from.font());
  to.set_fontSize(from.fontSize());
  to.set_fontStyle(from.fontStyle());
  to.set_lineSpacing(from.lineSpacing());
  to.set_alignment(from.alignment());
  to.set_horizontalOverflow(from.horizontalOverflow());
  to.set_verticalOverflow(from.verticalOverflow());
  to.set_supportRichText(from.supportRichText());
}

// Rebuilds an item's object tree: rectangles, images and texts, with what the copies of the
// graphics stand for (the toggle's target graphic and check mark refer to the copies).
class ItemBuilder {
 public:
  // Keeps a reference to the option, so the builder must not outlive it or a change to the options
  // vector.
  ItemBuilder(Text* itemText, Image* itemImage, const Dropdown::OptionData& option)
      : item_text_(itemText), item_image_(itemImage), option_(option) {}

  // Copies the tree depth first, taking over only rectangles, images and texts. Other components
  // are left behind; MakeItem adds the Toggle itself.
  GameObject* Copy(const GameObject& from, Transform* parent, const std::string& name) {
    GameObject* to = GameObject::Create(name, parent);
    if (const auto* rect = from.GetComponent<RectTransform>()) CopyRect(*rect, *to->AddComponent<RectTransform>());
    if (const auto* image = from.GetComponent<Image>()) {
      auto* copy = to->AddComponent<Image>();
      CopyImage(*image, *copy);
      // Matched by address: only the designated item image takes the option's sprite, and its copy
      // is disabled when the option has none.
      if (image == item_image_) {
        copy->set_sprite(option_.image.get());
        copy->set_enabled(option_.image.get() != nullptr);
      }
      copies_[image] = copy;
    }
    if (auto* text = from.GetComponent<Text>()) {
      auto* copy = to->AddComponent<Text>();
      CopyText(*text, *copy);
      copy->set_text(text == item_text_ ? option_.text : text->text());
      copies_[text] = copy;
    }
    for (Transform* child : from.transform()->children()) {
      const GameObject& c = *child->gameObject();
      // The copies go under `to`, so the child list being walked does not change. The active state
      // is carried over, so hidden parts stay hidden.
      if (!c.destroyed()) Copy(c, to->transform(), c.name())->SetActive(c.activeSelf());
    }
    return to;
  }

  // Gives null for a null graphic or one outside the copied tree.
  Graphic* CopyOf(Graphic* original) const {
    auto it = copies_.find(original);
    return it == copies_.end() ? nullptr : it->second;
  }

 private:
  Text* item_text_;
  Image* item_image_;
  const Dropdown::OptionData& option_;
  std::map<const Graphic*, Graphic*> copies_;
};

}  // namespace

Dropdown::~Dropdown() = default;

void Dropdown::set_template(RectTransform* t) {
  // Hide deactivates whatever template_ points at, so the old list must close before the pointer
  // changes.
  Hide();
  template_ = t;
}

Text* Dropdown::captionText() const { return caption_text_.get(); }

void Dropdown::set_captionText(Text* t) {
  caption_text_ = t;
  RefreshShownValue();
}

Image* Dropdown::captionImage() const { return caption_image_.get(); }

void Dropdown::set_captionImage(Image* i) {
  caption_image_ = i;
  RefreshShownValue();
}

Text* Dropdown::itemText() const { return item_text_.get(); }
// Read when the list is built, so clones already shown keep their look.
void Dropdown::set_itemText(Text* t) { item_text_ = t; }
Image* Dropdown::itemImage() const { return item_image_.get(); }
void Dropdown::set_itemImage(Image* i) { item_image_ = i; }

void Dropdown::set_options(std::vector<OptionData> options) {
  options_.options = std::move(options);
  Set(value_, false);
}

void Dropdown::AddOptions(const std::vector<OptionData>& options) {
  options_.options.insert(options_.options.end(), options.begin(), options.end());
}

void Dropdown::AddOptions(const std::vector<std::string>& texts) {
  for (const std::string& text : texts) options_.options.emplace_back(text);
}

void Dropdown::AddOptions(const std::vector<Sprite*>& images) {
  for (Sprite* image : images) options_.options.emplace_back(std::string(), image);
}

void Dropdown::ClearOptions() {
  options_.options.clear();
  // Assigned directly rather than through Set, so listeners are not told of the reset.
  value_ = 0;
  RefreshShownValue();
}

void Dropdown::Set(int v, bool sendCallback) {
  // The size becomes an int before the subtraction, since an unsigned 0 - 1 would wrap. Three
  // options give 2, none gives 0.
  const int last = std::max(0, static_cast<int>(options_.options.size()) - 1);
  // With three options, 7 becomes 2 and -1 becomes 0.
  const int next = std::clamp(v, 0, last);
  if (next == value_) return;
  value_ = next;
  RefreshShownValue();
  // The lambda reads value_ when it runs, not when it is made.
  if (sendCallback)
    announcements_.Announce("Dropdown \"" + gameObject()->name() + "\"", [this] { on_value_changed_.Invoke(value_); });
}

void Dropdown::RefreshShownValue() {
  const bool any = !options_.options.empty();
  // Used when there are no options; a named local, so `shown` can refer to it until the function
  // ends.
  const OptionData none;
  const OptionData& shown =
      any ? options_.options[static_cast<size_t>(std::min<int>(value_, options_.options.size() - 1))] : none;
  if (Text* caption = caption_text_.get()) caption->set_text(shown.text);
  if (Image* image = caption_image_.get()) {
    image->set_sprite(shown.image.get());
    image->set_enabled(shown.image.get() != nullptr);
  }
}

Toggle* Dropdown::FindItem() const {
  RectTransform* t = template_.get();
  if (t == nullptr) return nullptr;
  // The toggle around the item text is preferred, but only if it lies inside the template;
  // otherwise a toggle found below the template serves.
  if (Text* text = item_text_.get()) {
    if (Toggle* item = text->gameObject()->GetComponentInParent<Toggle>();
        item != nullptr && item->transform()->IsChildOf(t))
      return item;
  }
  return t->gameObject()->GetComponentInChildren<Toggle>(true);
}

Toggle* Dropdown::MakeItem(const Toggle& prototype, int index, float offset) {
  const OptionData& option = options_.options[static_cast<size_t>(index)];
  ItemBuilder builder(item_text_.get(), item_image_.get(), option);
  // The clone becomes a sibling of the prototype, so the same anchors give it the same place
  // before the offset is applied.
  GameObject* go = builder.Copy(*prototype.gameObject(), prototype.transform()->parent(),
                                "Item " + std::to_string(index) + ": " + option.text);
  if (auto* rect = go->GetComponent<RectTransform>())
    rect->set_anchoredPosition(rect->anchoredPosition() - Vector2{0, offset});
  auto* toggle = go->AddComponent<Toggle>();
  toggle->set_transition(prototype.transition());
  toggle->set_colors(prototype.colors());
  toggle->set_spriteState(prototype.spriteState());
  toggle->toggleTransition = prototype.toggleTransition;
  // The prototype's graphics are translated to their copies; otherwise every clone would drive the
  // prototype's own target graphic and check mark.
  toggle->set_targetGraphic(builder.CopyOf(prototype.targetGraphic()));
  toggle->set_graphic(builder.CopyOf(prototype.graphic()));
  // Marks the current option without raising an event, which would count as a pick.
  toggle->SetIsOnWithoutNotify(index == value_);
  // The listener holds a Ref instead of `this`, so a toggle that outlives the dropdown does
  // nothing.
  Ref<Dropdown> self(this);
  // The new state is ignored: clicking the item that is already on turns it off, yet still counts
  // as picking it and closes the list.
  toggle->onValueChanged().AddListener([self, index](bool) {
    if (self) self->OnItemPicked(index);
  });
  go->SetActive(true);
  return toggle;
}

void Dropdown::Show() {
  // Refusing an empty option list also keeps `items_.size() - 1` below from wrapping.
  if (IsExpanded() || !IsActive() || !IsInteractable() || options_.options.empty()) return;
  Toggle* item = FindItem();
  if (item == nullptr) {
    Debug::LogWarning("Dropdown \"" + gameObject()->name() +
                      "\": the template holds no item (a Toggle); no list shown");
    return;
  }
  template_->gameObject()->SetActive(true);
  auto* itemRect = item->gameObject()->GetComponent<RectTransform>();
  auto* content = dynamic_cast<RectTransform*>(item->transform()->parent());
  const float height = itemRect != nullptr ? itemRect->rect().height : 0;
  // Remembered so that Hide can bring the original item back and find the content through its
  // parent.
  prototype_ = item;
  for (int i = 0; i < static_cast<int>(options_.options.size()); ++i)
    items_.emplace_back(MakeItem(*item, i, height * static_cast<float>(i))->gameObject());
  // The first clone has offset 0 and takes the place of the original, which is hidden only after
  // all copies are made.
  item->gameObject()->SetActive(false);
  if (content != nullptr) {
    content_height_ = content->sizeDelta().y;
    // The content already has room for one item, so five options of height 20 add 80, not 100.
    content->set_sizeDelta({content->sizeDelta().x, content_height_ + height * static_cast<float>(items_.size() - 1)});
  }
}

// Does nothing when the list is closed, so callers need not check first.
void Dropdown::Hide() {
  if (!IsExpanded()) return;
  for (const Ref<GameObject>& item : items_) {
    // A clone may have been destroyed by other code in the meantime.
    if (GameObject* go = item.get()) {
      // Out of sight at once; gone at the end of the frame.
      go->SetActive(false);
      go->engine().Destroy(go);
    }
  }
  items_.clear();
  // The prototype may be gone along with the template; then there is no content to restore either.
  if (Toggle* prototype = prototype_.get()) {
    prototype->gameObject()->SetActive(true);
    if (auto* content = dynamic_cast<RectTransform*>(prototype->transform()->parent()))
      content->set_sizeDelta({content->sizeDelta().x, content_height_});
  }
  prototype_ = nullptr;
  if (RectTransform* t = template_.get()) t->gameObject()->SetActive(false);
}

void Dropdown::OnItemPicked(int index) {
  // Listeners run by set_value may destroy the dropdown, so Hide is called only if the Ref still
  // holds. Picking the current value closes the list as well.
  Ref<Dropdown> self(this);
  set_value(index);
  if (self) Hide();
}

void Dropdown::OnPointerClick(PointerEventData& eventData) {
  if (!IsLeft(eventData)) return;
  IsExpanded() ? Hide() : Show();
}

void Dropdown::OnSubmit(BaseEventData&) { IsExpanded() ? Hide() : Show(); }

void Dropdown::OnCancel(BaseEventData&) { Hide(); }

void Dropdown::OnDisable() {
  // Closed before the base class handles the disabling, so no list stays open without a working
  // dropdown.
  Hide();
  Selectable::OnDisable();
}

void Dropdown::OnDestroy() { Hide(); }

// A list opened before Start runs is left open; otherwise the template is hidden and the caption
// brought in line with the value.
void Dropdown::Start() {
  // The template is only the list's look.
  if (RectTransform* t = template_.get(); t != nullptr && !IsExpanded()) t->gameObject()->SetActive(false);
  RefreshShownValue();
}

}  // namespace engine
