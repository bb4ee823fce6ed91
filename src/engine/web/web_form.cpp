/*
 * Builds a form body step by step: AddField escapes name and value with EscapeURL and appends the
 * pair to the bytes.
 */
#include "engine/web/web_form.h"

namespace engine {

std::string EscapeURL(std::string_view text) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string out;
  out.reserve(text.size());
  for (char c : text) {
    auto u = static_cast<unsigned char>(c);
    if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '_' ||
        c == '.' || c == '~') {
      out.push_back(c);
    } else if (c == ' ') {
      out.push_back('+');
    } else {
      out.push_back('%');
      // The unsigned copy keeps the index within 0..15 for bytes from 0x80 up: 0xC3 becomes "%c3".
      out.push_back(kDigits[u >> 4]);
      out.push_back(kDigits[u & 15]);
    }
  }
  return out;
}

void WebForm::AddField(std::string_view name, std::string_view value) {
  std::string pair;
  // Fields a=1 and b="x y" give "a=1&b=x+y".
  if (!data_.empty()) pair.push_back('&');
  pair += EscapeURL(name);
  pair.push_back('=');
  pair += EscapeURL(value);
  data_.insert(data_.end(), pair.begin(), pair.end());
}

}  // namespace engine
