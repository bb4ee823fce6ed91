#include "ui/text/custom_tag_text.h"

#include <stdexcept>

#include "engine/core/facades.h"
#include "engine/core/gameobject.h"
#include "engine/ui/rect/rect_transform.h"
#include "engine/ui/text/unicode/utf16.h"

namespace qv::QuorvanUI {

namespace {

// Where an element over character `index` goes (its pivot at its lower left): the lower left of
// the character's box, which for a placeholder is the box it reserves. The cursor alone is the
// top of the line, which would put every element above its line.
engine::Vector2 LowerLeftOf(const engine::TextGenerator& generator, int index) {
  const size_t i = static_cast<size_t>(index);
  const engine::Vector2 cursor = generator.characters()[i].cursorPos;
  if (index < generator.characterCountVisible()) return {cursor.x, generator.verts()[4 * i + 3].position.y};
  float height = 0;
  for (const engine::UILineInfo& line : generator.lines()) {
    if (line.startCharIdx > index) break;
    height = static_cast<float>(line.height);
  }
  return {cursor.x, cursor.y - height};
}

}  // namespace

void CustomTagText::SetText(std::u16string_view value) {
  if (value == _text) return;
  _text = std::u16string(value);
  _textDirty = true;
  _layoutDirty = true;
}

void CustomTagText::AddTagFormatter(const std::u16string& tagName, CustomTextFormatter::TagFormatter formatter) {
  _textFormatter.AddTagFormatter(tagName, std::move(formatter));
}

void CustomTagText::RegOnTagLayout(const std::u16string& tagName, TagLayouter callback) {
  if (!_tagLayouter.emplace(tagName, std::move(callback)).second) {
    throw std::logic_error("a layout callback for <" + engine::utf16::ToUtf8(tagName) + "> is registered already");
  }
}

engine::Text* CustomTagText::uiText() {
  if (!_uiText) _uiText = gameObject()->GetComponent<engine::Text>();
  return _uiText.get();
}

void CustomTagText::OnEnable() {
  BaseMeshEffect::OnEnable();
  if (engine::Text* text = uiText(); text != nullptr && dirty_layout_subscription_ == 0) {
    dirty_layout_subscription_ = text->RegisterDirtyLayoutCallback([this] {
      _textDirty = true;
      _layoutDirty = true;
    });
  }
}

void CustomTagText::OnDisable() {
  if (dirty_layout_subscription_ != 0) {
    if (engine::Text* text = uiText()) text->UnregisterDirtyCallback(dirty_layout_subscription_);
    dirty_layout_subscription_ = 0;
  }
  BaseMeshEffect::OnDisable();
}

void CustomTagText::OnRectTransformDimensionsChange() { _layoutDirty = true; }

void CustomTagText::LateUpdate() {
  if (!engine::Application::isPlaying()) return;
  GenerateFormatText();
  LayoutTagElements();
}

void CustomTagText::GenerateFormatText() {
  if (!_textDirty) return;
  engine::Text* text = uiText();
  if (text == nullptr) return;
  _tags.clear();
  const std::u16string formatted = _textFormatter.Format(_text, &_tags);
  // The assignment dirties the text's layout, which sets both flags again; clearing the text
  // flag afterwards leaves the layout flag for this frame's layout.
  text->set_text16(formatted);
  _textDirty = false;
}

void CustomTagText::LayoutTagElements() {
  if (!_layoutDirty) return;
  engine::Text* text = uiText();
  if (text == nullptr) return;
  _onLayoutBegin.Invoke();
  engine::TextGenerator& generator = text->cachedTextGenerator();
  const engine::Vector2 size = text->rectTransform()->rect().size();
  generator.Populate(text->text16(), text->GetGenerationSettings(size));
  const float pixelsPerUnit = text->pixelsPerUnit();
  // Copied: a layout callback may change the text (and with it the tags of the next format).
  const std::vector<TagInfo::Ptr> tags = _tags;
  for (const TagInfo::Ptr& tag : tags) {
    if (tag->formatedPositionIndex >= generator.characterCount()) break;
    const engine::Vector2 corner = LowerLeftOf(generator, tag->formatedPositionIndex);
    const engine::Vector2 position{corner.x / pixelsPerUnit, corner.y / pixelsPerUnit};
    if (const auto it = _tagLayouter.find(tag->tagName); it != _tagLayouter.end()) it->second(*tag, position);
  }
  _layoutDirty = false;
}

void CustomTagText::ModifyMesh(engine::VertexHelper& vh) {
  if (!isActiveAndEnabled()) return;
  engine::Text* text = uiText();
  const int vertexCount = vh.currentVertCount(), indexCount = vh.currentIndexCount();
  if (text == nullptr || indexCount == 0) return;
  const int perChar = vertexCount * 6 / indexCount;
  const int visible = text->cachedTextGenerator().characterCountVisible();
  if (visible == 0 || perChar == 0) return;
  // Effects earlier in the chain (shadows) put whole copies of the text's mesh before it.
  const int copies = vertexCount / (visible * perChar);
  engine::UIVertex vertex;
  for (const TagInfo::Ptr& tag : _tags) {
    if (tag->formatedPositionIndex < 0 || !tag->quad) continue;
    for (int c = 0; c < copies; ++c) {
      for (int k = 0; k < perChar; ++k) {
        const int i = tag->formatedPositionIndex * perChar + c * visible * perChar + k;
        if (i >= vertexCount) continue;
        vh.PopulateUIVertex(vertex, i);
        vertex.uv0.x = 0;
        vertex.uv0.y = 0;
        vh.SetUIVertex(vertex, i);
      }
    }
  }
}

}  // namespace qv::QuorvanUI
