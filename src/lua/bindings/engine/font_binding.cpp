// Font (with the CharacterInfo record scripts read glyph metrics from): the default font, font
// assets of bundles, their names, metrics and glyph requests. Characters are code points
// (integers); styles are FontStyle integers (Normal 0, Bold 1, Italic 2, BoldAndItalic 3).
#include "engine/luart/lua_class.h"
#include "engine/luart/script_error.h"
#include "engine/ui/text/fonts/font.h"
#include "lua/bindings/engine/engine_bindings.h"

namespace qv {

namespace {

using engine::CharacterInfo;
using engine::Font;
using engine::FontStyle;

// Both ends of the range are allowed: 0 and 3 pass, while -1 and 4 raise a script error. The check
// stands before the cast because a cast would accept any int and hand the font a style that has no
// enumerator.
FontStyle CheckedStyle(int style) {
  if (style < 0 || style > static_cast<int>(FontStyle::BoldAndItalic)) {
    throw engine::LuaScriptError("font style " + std::to_string(style) + " is out of range");
  }
  return static_cast<FontStyle>(style);
}

// Takes 64 bits so that the range test sees the script's whole integer. Narrowed first,
// 0x100000041 would turn into 0x41 and pass as the letter A. Only the range is tested, so a
// surrogate value such as 0xD800 goes through.
char32_t CheckedChar(int64_t c) {
  if (c < 0 || c > 0x10FFFF) throw engine::LuaScriptError("character " + std::to_string(c) + " is no code point");
  return static_cast<char32_t>(c);
}

// The names as a table of strings.
struct NameList {
  // A type of its own, so that the LuaType specialization below applies to these name lists and
  // not to every vector of strings.
  std::vector<std::string> items;
};

NameList FontNames(const Font& f) { return {f.fontNames()}; }
int LineHeight(Font& f) { return f.lineHeight(); }
int Ascent(Font& f) { return f.ascent(); }
bool HasCharacter(const Font& f, int64_t c) { return f.HasCharacter(CheckedChar(c)); }
// The three request functions are registered together under one script name. The shorter forms
// leave size, style or both to the font's own defaults.
void Request(Font& f, const std::string& chars) { f.RequestCharactersInTexture(chars); }
void RequestAt(Font& f, const std::string& chars, int size) { f.RequestCharactersInTexture(chars, size); }
void RequestStyled(Font& f, const std::string& chars, int size, int style) {
  // The style is checked while the arguments are evaluated, so a bad one raises before the font is
  // asked for anything.
  f.RequestCharactersInTexture(chars, size, CheckedStyle(style));
}
// Whether the font has the character, and its metrics.
std::tuple<bool, CharacterInfo> Info(Font& f, int64_t c) {
  // The record goes back with the flag even when the character is not found, so a script has to
  // test the flag before it trusts the metrics.
  CharacterInfo info;
  const bool ok = f.GetCharacterInfo(CheckedChar(c), info);
  return {ok, info};
}
std::tuple<bool, CharacterInfo> InfoAt(Font& f, int64_t c, int size) {
  CharacterInfo info;
  const bool ok = f.GetCharacterInfo(CheckedChar(c), info, size);
  return {ok, info};
}
std::tuple<bool, CharacterInfo> InfoStyled(Font& f, int64_t c, int size, int style) {
  CharacterInfo info;
  // Both checks run before the font is called. If character and style are both out of range,
  // either error may be the one raised, since C++ does not fix the order in which arguments are
  // evaluated.
  const bool ok = f.GetCharacterInfo(CheckedChar(c), info, size, CheckedStyle(style));
  return {ok, info};
}

// The same integer type that CheckedChar takes, so a script can pass the index straight back to
// GetCharacterInfo.
int64_t Index(const CharacterInfo& i) { return static_cast<int64_t>(i.index); }
int Size(const CharacterInfo& i) { return i.size; }
// Gives the number that CheckedStyle accepts, so BoldAndItalic reads as 3.
int Style(const CharacterInfo& i) { return static_cast<int>(i.style); }
int Advance(const CharacterInfo& i) { return i.advance; }
int MinX(const CharacterInfo& i) { return i.minX; }
int MaxX(const CharacterInfo& i) { return i.maxX; }
int MinY(const CharacterInfo& i) { return i.minY; }
int MaxY(const CharacterInfo& i) { return i.maxY; }

}  // namespace

}  // namespace qv

namespace engine {

// Has to stand before Lua_Font::reg, whose binding of FontNames needs it: a specialization must be
// declared before its first use.
template <>
struct LuaType<qv::NameList> {
  static int Push(lua_State* L, const qv::NameList& list) {
    lua_createtable(L, static_cast<int>(list.items.size()), 0);
    lua_Integer index = 0;
    for (const std::string& name : list.items) {
      // Pushed with its length, so a name does not have to end at a zero byte; Lua keeps its own
      // copy.
      lua_pushlstring(L, name.data(), name.size());
      // The name is on top and the table just below it, at -2. The call pops the name, so the
      // table is on top again for the next round. The index is raised first, so two names land in
      // slots 1 and 2.
      lua_rawseti(L, -2, ++index);
    }
    return 1;
  }
};

}  // namespace engine

namespace qv {

void Lua_Font::reg(lua_State* L) {
  engine::LuaClass<Font>(L, "Font")
      .Base<engine::Object>()
      .Static<&Font::GetDefault>("GetDefault")
      .Property<&FontNames>("fontNames")
      .Property<&Font::fontSize>("fontSize")
      .Property<&LineHeight>("lineHeight")
      .Property<&Ascent>("ascent")
      .Property<&Font::dynamic>("dynamic")
      .Method<&HasCharacter>("HasCharacter")
      .Method<&Request, &RequestAt, &RequestStyled>("RequestCharactersInTexture")
      .Method<&Info, &InfoAt, &InfoStyled>("GetCharacterInfo");
}

void Lua_CharacterInfo::reg(lua_State* L) {
  // No constructor is registered and each property has a getter alone: scripts receive these
  // records from GetCharacterInfo and cannot change them.
  engine::LuaClass<CharacterInfo>(L, "CharacterInfo")
      .Property<&Index>("index")
      .Property<&Size>("size")
      .Property<&Style>("style")
      .Property<&Advance>("advance")
      .Property<&MinX>("minX")
      .Property<&MaxX>("maxX")
      .Property<&MinY>("minY")
      .Property<&MaxY>("maxY")
      .Property<&CharacterInfo::glyphWidth>("glyphWidth")
      .Property<&CharacterInfo::glyphHeight>("glyphHeight")
      .Property<&CharacterInfo::bearing>("bearing");
}

}  // namespace qv
