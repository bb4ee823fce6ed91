// The text-to-text dictionary that platform calls take for the scripts' event maps, extra maps
// and role tables: the entries of a Lua table in the table's order. A dictionary may be absent
// (a nil table, or one that could not be converted); a call that needs it then fails.
#pragma once

#include <initializer_list>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace qv {

class TextDictionary {
 public:
  using Entry = std::pair<std::string, std::string>;

  // Absent.
  TextDictionary() = default;
  TextDictionary(std::initializer_list<Entry> entries) : entries_(entries), present_(true) {}
  explicit TextDictionary(std::vector<Entry> entries) : entries_(std::move(entries)), present_(true) {}

  bool present() const { return present_; }
  // The entries; throws std::invalid_argument when the dictionary is absent.
  const std::vector<Entry>& Entries() const {
    if (!present_) throw std::invalid_argument("the table is nil or not a table of texts");
    return entries_;
  }
  // The value of `key`, or null (also when absent).
  const std::string* Find(std::string_view key) const {
    for (const Entry& entry : entries_)
      if (entry.first == key) return &entry.second;
    return nullptr;
  }

 private:
  std::vector<Entry> entries_;
  bool present_ = false;
};

}  // namespace qv
