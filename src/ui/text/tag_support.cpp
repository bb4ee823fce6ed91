/*
 * Connects a tag support to the rich text on its object and provides the measuring and placeholder
 * helpers. Awake registers one callback for the start of a layout, one that formats a tag and one
 * that places it. OnDestroy removes only the first; the other two stay registered and do nothing
 * once the support is gone.
 */
#include "ui/text/tag_support.h"

#include "engine/core/gameobject.h"
#include "services/logging/qv_debug.h"

namespace qv::QuorvanUI {

void TagSupport::Awake() {
  tag_text_ = gameObject()->GetComponent<CustomTagText>();
  if (!tag_text_) {
    QVDebug::LogError(gameObject()->name() + ": a tag support needs the CustomTagText of its object");
    return;
  }
  // The rich text may outlive this support: its callbacks hold it weakly.
  const engine::Ref<TagSupport> self(this);
  tag_text_->onLayoutBegin().AddListener(
      [self] {
        if (self) self->OnGenerateBegin();
      },
      this);
  tag_text_->AddTagFormatter(tagName(), [self](TagInfo& tag) { return self ? self->OnTagFormatter(tag) : u""; });
  tag_text_->RegOnTagLayout(tagName(), [self](TagInfo& tag, engine::Vector2 at) {
    if (self) self->OnTagLayout(tag, at);
  });
}

void TagSupport::OnDestroy() {
  if (tag_text_) tag_text_->onLayoutBegin().RemoveListener(this);
}

engine::Vector2 TagSupport::MeasureSample(std::u16string_view sample) {
  engine::Text* text = tag_text_ ? tag_text_->uiText() : nullptr;
  if (text == nullptr) return {};
  const engine::TextGenerationSettings settings = text->GetGenerationSettings({1000, 1000});
  const float pixelsPerUnit = text->pixelsPerUnit();
  // The generator measures in pixels: 160 pixels at 2 pixels per unit give 80 local units.
  return {measure_.GetPreferredWidth(sample, settings) / pixelsPerUnit,
          measure_.GetPreferredHeight(sample, settings) / pixelsPerUnit};
}

std::u16string TagSupport::Quad(TagInfo& tag, float width, float height) {
  tag.quad = true;
  // The quad's width is written as a ratio to its size, so 40 x 20 becomes size 20, width 2.
  const float size = height == 0 ? 1 : height;
  return u"<quad size=" + FormatNumber(size) + u" width=" + FormatNumber(width / size) + u"/>";
}

}  // namespace qv::QuorvanUI
