// Rich text with custom tags on a text component: it sits beside the object's Text as a mesh
// effect, keeps the source text with the custom markup, hands the text component the formatted
// text (inline elements become quad placeholders that reserve room), hides the placeholders in
// the mesh, and after each layout calls the layout callback of every top-level tag's name with
// the tag and the position of its first character (local units, the text's pivot at the origin).
// The support components (image, link, countdown) register a formatter and a layout callback
// each. Work runs once a frame after all updates, only while the application plays. Main thread
// only.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/core/engine_event.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/graphics/base_mesh_effect.h"
#include "engine/ui/text/component/text.h"
#include "ui/text/markup/custom_text_formatter.h"

namespace qv::QuorvanUI {

class CustomTagText : public engine::BaseMeshEffect {
 public:
  using TagLayouter = std::function<void(TagInfo&, engine::Vector2)>;

  const std::u16string& text() const { return _text; }
  // A value other than the current one is stored and re-formatted in the next frame.
  void set_text(std::u16string_view value) { SetText(value); }
  void SetText(std::u16string_view value);
  // Appends a formatter to the tag name's list.
  void AddTagFormatter(const std::u16string& tagName, CustomTextFormatter::TagFormatter formatter);
  // Registers the layout callback of a tag name; a second one for the same name throws
  // std::logic_error.
  void RegOnTagLayout(const std::u16string& tagName, TagLayouter callback);
  // Raised at the start of each tag layout.
  engine::EngineEvent<>& onLayoutBegin() { return _onLayoutBegin; }
  // The top-level tags of the last formatting.
  const std::vector<TagInfo::Ptr>& tags() const { return _tags; }
  // The text component of the object (fetched on first use), or null.
  engine::Text* uiText();

  // Formats the source into the text component when the text flag is set.
  void GenerateFormatText();
  // Raises onLayoutBegin and lays the top-level tags out when the layout flag is set.
  void LayoutTagElements();

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;
  void OnRectTransformDimensionsChange() override;
  void ModifyMesh(engine::VertexHelper& vh) override;

 private:
  std::vector<TagInfo::Ptr> _tags;
  bool _layoutDirty = false;
  bool _textDirty = false;
  std::u16string _text;
  engine::Ref<engine::Text> _uiText;
  engine::EngineEvent<> _onLayoutBegin;
  std::map<std::u16string, TagLayouter> _tagLayouter;
  CustomTextFormatter _textFormatter;
  int dirty_layout_subscription_ = 0;
};

}  // namespace qv::QuorvanUI
