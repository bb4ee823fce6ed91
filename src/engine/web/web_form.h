// Text fields posted as an url-encoded form ("application/x-www-form-urlencoded"). A plain
// value; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// Form escaping of `text`: letters, digits and "-_.~" stay, a space becomes "+", every other
// byte becomes "%" and two lower-case hexadecimal digits.
std::string EscapeURL(std::string_view text);

class WebForm {
 public:
  static constexpr std::string_view kContentType = "application/x-www-form-urlencoded";

  void AddField(std::string_view name, std::string_view value);
  // The encoded body: "name=value" pairs joined by "&", in the order added.
  const std::vector<uint8_t>& data() const { return data_; }

 private:
  std::vector<uint8_t> data_;
};

}  // namespace engine
