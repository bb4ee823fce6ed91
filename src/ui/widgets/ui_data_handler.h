// Data that scripts attach to a UI object: two integers, two texts and a keyed bag of values
// (integers, numbers, flags, texts, or any script value). Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <variant>

#include "engine/core/component.h"
#include "engine/luart/lua_ref.h"

namespace qv::QuorvanUI {

class UIDataHandler : public engine::Behaviour {
 public:
  // A value of the bag; a script value other than a number, flag or text is held as a reference.
  using Value = std::variant<int64_t, double, bool, std::string, engine::LuaRef>;

  int UIIntData() const { return _uiIntData; }
  void set_UIIntData(int value) { _uiIntData = value; }
  int UIIntData1() const { return _uiIntData1; }
  void set_UIIntData1(int value) { _uiIntData1 = value; }
  const std::string& UIStringData() const { return _uiStringData; }
  void set_UIStringData(std::string value) { _uiStringData = std::move(value); }
  const std::string& UIStringData1() const { return _uiStringData1; }
  void set_UIStringData1(std::string value) { _uiStringData1 = std::move(value); }

  // Stores or replaces the value under the key.
  void AddUIData(const std::string& key, Value value) { _uiDataMap.insert_or_assign(key, std::move(value)); }
  void SetUIData(const std::string& key, int64_t value) { AddUIData(key, value); }
  void SetUIData(const std::string& key, std::string value) { AddUIData(key, std::move(value)); }
  // The stored value; none when the key is absent.
  std::optional<Value> GetUIData(const std::string& key) const;
  // The value's text form read as a decimal integer; 0 when the key is absent. Throws
  // std::invalid_argument for a text that is no integer, std::out_of_range beyond 32 bits.
  int GetUIIntData(const std::string& key) const;
  // The value's text form; empty when the key is absent (and for script values without one).
  std::string GetUIStrData(const std::string& key) const;
  // An empty key empties the bag; otherwise removes the key when present.
  void ClearUIData(const std::string& key);

  // Text form of a value: integers in decimal, numbers with up to 15 significant digits, flags
  // "true"/"false", texts as they are.
  static std::string TextOf(const Value& value);

 private:
  int _uiIntData = 0, _uiIntData1 = 0;
  std::string _uiStringData, _uiStringData1;
  std::unordered_map<std::string, Value> _uiDataMap;
};

}  // namespace qv::QuorvanUI
