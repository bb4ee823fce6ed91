// What the rich-text support components share: the rich text of their object, set up when the
// component is created, and the measuring of a sample text in the text's own settings.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/text/generator/text_generator.h"
#include "ui/text/custom_tag_text.h"

namespace qv::QuorvanUI {

class TagSupport : public engine::Behaviour {
 public:
  void Awake() override;
  void OnDestroy() override;

 protected:
  // The tag name this support formats and lays out.
  virtual const char16_t* tagName() const = 0;
  virtual std::u16string OnTagFormatter(TagInfo& tag) = 0;
  virtual void OnTagLayout(TagInfo& tag, engine::Vector2 position) = 0;
  // Raised before each layout: the elements of the previous one go.
  virtual void OnGenerateBegin() = 0;

  CustomTagText* tagText() const { return tag_text_.get(); }
  // The preferred size of `sample` in the host text's settings for an area of 1000 x 1000, in
  // local units (the text's pixels per unit).
  engine::Vector2 MeasureSample(std::u16string_view sample);
  // The quad placeholder that reserves `width` x `height` (a height of 0 counts as 1).
  static std::u16string Quad(TagInfo& tag, float width, float height);

 private:
  engine::Ref<CustomTagText> tag_text_;
  engine::TextGenerator measure_;
};

}  // namespace qv::QuorvanUI
