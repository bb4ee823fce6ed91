/*
 * Turns script text into InputEvents and feeds them to an Input. QueueInputScript reads the whole
 * file and hands it to ParseInputScript, which cuts it into lines; Split breaks a line into words
 * and ReadLine makes one or two events of them, or a message saying what is wrong. Events stay in
 * the order of the file and are not sorted by frame. A bad line costs only itself.
 */
#include "engine/ui/input/input_script.h"

#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "engine/core/log.h"

namespace engine {

namespace {

using Kind = InputEvent::Kind;

// The words of a line after the frame; `rest` is the text after the first word (for "text").
struct Line {
  // Both members are views into the script text, so a Line must not outlive it.
  std::vector<std::string_view> words;
  std::string_view rest;
};

Line Split(std::string_view line) {
  Line out;
  size_t i = 0;
  while (i < line.size()) {
    while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
    if (i >= line.size()) break;
    const size_t start = i;
    while (i < line.size() && line[i] != ' ' && line[i] != '\t') ++i;
    out.words.push_back(line.substr(start, i - start));
    // The rest starts after the kind and exactly one separator, so further blanks are typed: "5
    // text", two blanks and "hi" leave " hi".
    if (out.words.size() == 2) {
      size_t r = i;
      if (r < line.size()) ++r;  // one separator belongs to the words before
      out.rest = line.substr(r);
    }
  }
  return out;
}

// The whole word has to be the number: "12x" stops early and is refused, and a value too large for
// an int comes back as an error.
bool ReadInt(std::string_view word, int& out) {
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), out);
  return error == std::errc() && end == word.data() + word.size();
}

// strtof needs a terminated string, which a view into a line is not, hence the copy. The finite
// check turns away "inf", "nan" and overflow such as "1e99".
bool ReadFloat(std::string_view word, float& out) {
  const std::string text(word);
  char* end = nullptr;
  out = std::strtof(text.c_str(), &end);
  return !text.empty() && end == text.c_str() + text.size() && std::isfinite(out);
}

// Names go first, then numbers. A bare "8" is therefore code 8 (Backspace); the digit key is
// "Alpha8".
bool ReadKey(std::string_view word, int& code) {
  KeyCode key;
  if (KeyCodeFromName(word, key)) {
    code = static_cast<int>(key);
    return true;
  }
  return ReadInt(word, code) && code > 0 && code < kKeyCodeCount;
}

// The event(s) of one line, or what is wrong with it.
std::string ReadLine(const Line& line, std::vector<InputEvent>& out) {
  const auto& w = line.words;
  InputEvent e;
  // Reads w[0] unchecked, so the caller must have skipped blank lines.
  if (!ReadInt(w[0], e.frame) || e.frame < 1) return "the frame must be a whole number of 1 or more";
  if (w.size() < 2) return "an event kind must follow the frame";
  const std::string_view kind = w[1];
  auto position = [&](size_t at) {
    return w.size() > at + 1 && ReadFloat(w[at], e.position.x) && ReadFloat(w[at + 1], e.position.y);
  };
  if (kind == "down" || kind == "move" || kind == "up") {
    e.kind = kind == "down" ? Kind::PointerDown : kind == "move" ? Kind::PointerMove : Kind::PointerUp;
    const size_t expected = kind == "move" ? 4 : 5;
    if (!position(2)) return "\"" + std::string(kind) + "\" needs a position X Y of finite numbers";
    if (w.size() > expected) return "too many words for \"" + std::string(kind) + "\"";
    // A "move" of five words was refused above, so a fifth word here is a button; without one the
    // id stays 0.
    if (w.size() == 5 && (!ReadInt(w[4], e.id) || e.id < 0 || e.id >= Input::kMouseButtons))
      return "the mouse button must be 0 to 6";
  } else if (kind == "touch-down" || kind == "touch-move" || kind == "touch-up") {
    e.kind = kind == "touch-down" ? Kind::TouchDown : kind == "touch-move" ? Kind::TouchMove : Kind::TouchUp;
    if (w.size() != 5 || !ReadInt(w[2], e.id) || e.id < 0 || e.id >= Input::kFingers || !position(3))
      return "\"" + std::string(kind) + "\" needs a finger (0 to 9) and a position X Y of finite numbers";
  } else if (kind == "key-down" || kind == "key-up" || kind == "key") {
    e.kind = kind == "key-up" ? Kind::KeyUp : Kind::KeyDown;
    if (w.size() != 3 || !ReadKey(w[2], e.id)) return "\"" + std::string(kind) + "\" needs one key name or code";
    // One line, two events: "10 key A" pushes the press for frame 10 here, and the changed copy is
    // pushed at the end as the release for frame 11.
    if (kind == "key") {
      out.push_back(e);
      e.kind = Kind::KeyUp;
      ++e.frame;
    }
  } else if (kind == "text") {
    e.kind = Kind::Text;
    e.text = std::string(line.rest);
    if (e.text.empty()) return "\"text\" needs the characters to type";
  } else if (kind == "scroll") {
    e.kind = Kind::Scroll;
    if (w.size() != 4 || !position(2)) return "\"scroll\" needs a movement DX DY of finite numbers";
  } else {
    return "unknown event kind \"" + std::string(kind) + "\"";
  }
  out.push_back(std::move(e));
  return {};
}

}  // namespace

InputScript ParseInputScript(std::string_view text, const std::string& name) {
  InputScript script;
  int number = 0;
  size_t start = 0;
  // With <= a text that ends in a newline gives one more, empty line, which is skipped; a last
  // line without a newline is still read.
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    std::string_view raw = text.substr(start, end - start);
    start = end + 1;
    // Counted before any skipping, so that blank and comment lines keep the reported numbers in
    // step with the file.
    ++number;
    // The file is opened in binary mode, so a CRLF ending leaves a '\r' that would otherwise stick
    // to the last word or be typed.
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    const Line line = Split(raw);
    if (line.words.empty() || line.words[0].front() == '#') continue;
    std::vector<InputEvent> events;
    const std::string problem = ReadLine(line, events);
    if (!problem.empty()) {
      script.problems.push_back(name + ":" + std::to_string(number) + ": " + problem + "; the line is left out");
      continue;
    }
    for (InputEvent& e : events) script.events.push_back(std::move(e));
  }
  return script;
}

int QueueInputScript(Input& input, const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    Debug::LogError("input script " + path + " cannot be read");
    return -1;
  }
  std::ostringstream text;
  text << file.rdbuf();
  const InputScript script = ParseInputScript(text.str(), path);
  for (const std::string& problem : script.problems) Debug::LogError("input script " + problem);
  int queued = 0;
  // Queue can still refuse an event, so the result may be smaller than the number parsed; an empty
  // script gives 0, not -1.
  for (const InputEvent& e : script.events) queued += input.Queue(e) ? 1 : 0;
  return queued;
}

}  // namespace engine
