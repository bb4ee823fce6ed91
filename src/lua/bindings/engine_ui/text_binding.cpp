// Text. Enumerations arrive as integers: fontStyle (Normal 0, Bold 1, Italic 2, BoldAndItalic
// 3), alignment (TextAnchor), horizontalOverflow (Wrap 0, Overflow 1), verticalOverflow
// (Truncate 0, Overflow 1). Texts are UTF-8; bytes that are not become U+FFFD.
#include "engine/luart/lua_class.h"
#include "engine/ui/text/component/text.h"
#include "lua/bindings/engine_ui/engine_ui_bindings.h"
#include "lua/bindings/engine_ui/enum_arguments.h"

namespace qv {

namespace {

using engine::Text;

// Returns a reference, so reading a long text adds no copy in this wrapper.
const std::string& GetText(const Text& t) { return t.text(); }
// Goes through set_text instead of touching stored data, so whatever the component does on a text
// change also happens for scripts.
void SetText(Text& t, const std::string& value) { t.set_text(value); }
// Fixes one signature for the getter: it reads from a const Text and yields a plain font pointer.
engine::Font* GetFont(const Text& t) { return t.font(); }

}  // namespace

// The enumerations are named here because the setters below take both the enum type and its last
// accepted value as template arguments.
void Lua_Text::reg(lua_State* L) {
  using engine::FontStyle;
  using engine::HorizontalWrapMode;
  using engine::TextAnchor;
  using engine::VerticalWrapMode;
  // Each enumeration setter is wrapped in SetChecked, whose last argument names the highest
  // enumerator: BoldAndItalic is 3 for fontStyle, and Overflow is 1 for both overflow modes. If an
  // enumerator is ever added after one of these, that argument has to move with it. The other
  // setters are bound directly. From pixelsPerUnit to layoutPriority just a getter is given, so
  // scripts can read these values but not assign them. The two layout calculations are bound as
  // separate methods, one for each axis.
  engine::LuaClass<Text>(L, "Text")
      .Base<engine::MaskableGraphic>()
      .Method<&Text::CalculateLayoutInputHorizontal>("CalculateLayoutInputHorizontal")
      .Method<&Text::CalculateLayoutInputVertical>("CalculateLayoutInputVertical")
      .Method<&Text::FontTextureChanged>("FontTextureChanged")
      .Property<&GetText, &SetText>("text")
      .Property<&GetFont, &Text::set_font>("font")
      .Property<&Text::fontSize, &Text::set_fontSize>("fontSize")
      .Property<&Text::fontStyle, &SetChecked<Text, FontStyle, &Text::set_fontStyle, FontStyle::BoldAndItalic>>(
          "fontStyle")
      .Property<&Text::lineSpacing, &Text::set_lineSpacing>("lineSpacing")
      .Property<&Text::alignment, &SetChecked<Text, TextAnchor, &Text::set_alignment, TextAnchor::LowerRight>>(
          "alignment")
      .Property<&Text::alignByGeometry, &Text::set_alignByGeometry>("alignByGeometry")
      .Property<&Text::horizontalOverflow,
                &SetChecked<Text, HorizontalWrapMode, &Text::set_horizontalOverflow, HorizontalWrapMode::Overflow>>(
          "horizontalOverflow")
      .Property<&Text::verticalOverflow,
                &SetChecked<Text, VerticalWrapMode, &Text::set_verticalOverflow, VerticalWrapMode::Overflow>>(
          "verticalOverflow")
      .Property<&Text::resizeTextForBestFit, &Text::set_resizeTextForBestFit>("resizeTextForBestFit")
      .Property<&Text::resizeTextMinSize, &Text::set_resizeTextMinSize>("resizeTextMinSize")
      .Property<&Text::resizeTextMaxSize, &Text::set_resizeTextMaxSize>("resizeTextMaxSize")
      .Property<&Text::supportRichText, &Text::set_supportRichText>("supportRichText")
      .Property<&Text::pixelsPerUnit>("pixelsPerUnit")
      .Property<&Text::minWidth>("minWidth")
      .Property<&Text::preferredWidth>("preferredWidth")
      .Property<&Text::flexibleWidth>("flexibleWidth")
      .Property<&Text::minHeight>("minHeight")
      .Property<&Text::preferredHeight>("preferredHeight")
      .Property<&Text::flexibleHeight>("flexibleHeight")
      .Property<&Text::layoutPriority>("layoutPriority");
}

}  // namespace qv
