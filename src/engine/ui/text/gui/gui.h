// Immediate-mode labels drawn over everything else: drawers (components that draw each frame)
// register, and once a frame, before the canvas layout runs, every drawer's OnGUI is called and
// the labels it asks for are shown, in screen pixels with the origin at the top-left corner.
// Labels are texts of a canvas of their own ("GUI", sorted above every other overlay and kept
// across scene loads) taken from a pool; a frame shows exactly the labels asked for in it. A
// frame without drawers costs nothing. Main thread only.
#pragma once

#include <string_view>

#include "engine/core/math.h"
#include "engine/core/rect.h"
#include "engine/ui/layout/text_anchor.h"
#include "engine/ui/text/fonts/font_style.h"

namespace engine {

class Font;

struct GUIStyleState {
  Color textColor{0, 0, 0, 1};
};

// How a label draws: no background, its text in the font (none: the default font) at
// fontSize (0: 14), aligned in its rectangle, wrapped or not.
struct GUIStyle {
  GUIStyleState normal;
  Font* font = nullptr;
  int fontSize = 0;
  FontStyle fontStyle = FontStyle::Normal;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wordWrap = false;
};

class IGUIDrawer {
 public:
  virtual void OnGUI() = 0;

 protected:
  ~IGUIDrawer() = default;
};

struct GUI {
  // Shows `text` in `position` for the GUI pass under way; outside OnGUI it does nothing.
  static void Label(Rect position, std::string_view text, const GUIStyle& style);
  // A drawer must be removed before it goes away.
  static void AddDrawer(IGUIDrawer* drawer);
  static void RemoveDrawer(IGUIDrawer* drawer);
};

}  // namespace engine
