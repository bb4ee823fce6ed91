// Conversions of loosely typed values: numbers from their text form, texts that are never
// null, and texts made safe to stand in a "{0}" style format. Stateless; any thread.
#pragma once

#include <fmt/format.h>

#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

namespace qv {

class ObjectExtensions {
 public:
  // An enum's value; only enums over a 32-bit signed integer convert.
  template <class E>
  requires std::is_enum_v<E>
  static int32_t ToInt(E input) {
    static_assert(std::is_same_v<std::underlying_type_t<E>, int32_t>, "only enums over a 32-bit int convert");
    return static_cast<int32_t>(input);
  }
  // A decimal integer (surrounding blanks and a sign allowed) that fits 32 bits, else 0.
  static int32_t ToInt(std::string_view input);
  // A number through its shortest text form: 42.0 gives 42, 4.2 and true give 0.
  template <class N>
  requires std::is_arithmetic_v<N>
  static int32_t ToInt(N input) { return ToInt(std::string_view(TextOf(input))); }
  // Like ToInt, for 64 bits.
  static int64_t ToLong(std::string_view input);
  template <class N>
  requires std::is_arithmetic_v<N>
  static int64_t ToLong(N input) { return ToLong(std::string_view(TextOf(input))); }

  // The empty text for null, else the text.
  static std::string ToNotNullString(const char* input) { return input == nullptr ? std::string() : input; }
  static std::string ToNotNullString(std::string_view input) { return std::string(input); }

  // Every "{" doubled, then every "}".
  static std::string ToFormatSafeString(std::string_view input);

 private:
  template <class N>
  static std::string TextOf(N input) {
    if constexpr (std::is_same_v<N, bool>)
      return input ? "True" : "False";
    else
      return fmt::format("{}", input);
  }
};

}  // namespace qv
