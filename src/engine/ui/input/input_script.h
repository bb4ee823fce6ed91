// Input scripts: recorded input that the client replays (qvclient --input FILE), one event a
// line, "FRAME KIND ARGUMENTS", FRAME being the frame number the event takes effect in:
//
//   FRAME down X Y [BUTTON]        the mouse (button 0 unless given) goes down at X, Y
//   FRAME move X Y                 the mouse moves
//   FRAME up X Y [BUTTON]          the mouse button goes up
//   FRAME touch-down FINGER X Y    a finger (0-9) touches; touch-move and touch-up likewise
//   FRAME key-down KEY             KEY is a key name (Escape, Return, A, Alpha1, F5) or code
//   FRAME key-up KEY
//   FRAME key KEY                  down in FRAME, up in the next frame
//   FRAME text CHARACTERS          the rest of the line is typed (UTF-8)
//   FRAME scroll DX DY             the wheel moves
//
// Positions are screen pixels from the lower-left corner. Blank lines and lines that start
// with '#' are skipped. A malformed line is reported with its line number and left out; the
// lines after it still count.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "engine/ui/input/input.h"

namespace engine {

struct InputScript {
  std::vector<InputEvent> events;
  // "NAME:LINE: what is wrong", one per line left out.
  std::vector<std::string> problems;
};

InputScript ParseInputScript(std::string_view text, const std::string& name);

// Reads the script at `path` into `input`'s queue, logging every problem. The number of events
// queued, or -1 (logged) when the file cannot be read.
int QueueInputScript(Input& input, const std::string& path);

}  // namespace engine
