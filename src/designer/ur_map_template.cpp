/*
 * Reads the names of the template's children once, in Awake, and files each matching child and its
 * parameters under its cell number. The two lists run in parallel, indexed by cell number minus
 * one, and the getters answer from them with bounds checks.
 */
#include "designer/ur_map_template.h"

#include <charconv>
#include <string_view>

#include "engine/core/gameobject.h"

namespace qv {

namespace {

// Keeps empty parts: "a__b" gives "a", "" and "b", and an empty text gives one empty part.
std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  size_t start = 0;
  while (true) {
    const size_t at = text.find(separator, start);
    parts.emplace_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// `text` without every occurrence of `what`.
std::string Without(std::string text, const std::string& what) {
  // The search resumes at the erased place. `what` must not be empty, or the loop would not end;
  // Awake passes at least two underscores.
  for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at)) text.erase(at, what.size());
  return text;
}

// A whole decimal number, or false.
bool ParseCell(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && !text.empty();
}

}  // namespace

void URMapTemplate::Awake() {
  engine::Transform* root = transform();
  gridCount = root->childCount();
  // Adding gridCount entries puts every cell number up to gridCount in range below; entries that
  // no child claims stay null.
  gridObjList.resize(gridObjList.size() + static_cast<size_t>(gridCount));
  gridParamsList.resize(gridParamsList.size() + static_cast<size_t>(gridCount));
  for (int i = 0; i < gridCount; ++i) {
    engine::GameObject* child = root->GetChild(i)->gameObject();
    const std::vector<std::string> parts = Split(child->name(), '_');
    int n = 0;
    // A second part that is no number makes no cell; the scan goes on with the next child.
    if (parts.size() <= 2 || !ParseCell(parts[1], n) || n < 1 || n > gridCount) continue;
    // With five children, "rock_3_a_b" fills entry 2 with the parameters "a" and "b". When two
    // children carry the same number, the later one takes the entry.
    const auto cell = static_cast<size_t>(n - 1);
    gridObjList[cell] = child;
    gridParamsList[cell] = Split(Without(child->name(), parts[0] + "_" + parts[1] + "_"), '_');
    // Renamed last, since the parameters are cut from the old name.
    child->set_name("grid_" + std::to_string(n));
  }
  gameObject()->set_name("map");
}

engine::GameObject* URMapTemplate::GetGrid(int index) const {
  if (index < 0 || index >= gridCount || static_cast<size_t>(index) >= gridObjList.size()) return nullptr;
  return gridObjList[static_cast<size_t>(index)].get();
}

std::string URMapTemplate::GetGridParam(int index, int paramIndex) const {
  if (index < 0 || index >= gridCount || static_cast<size_t>(index) >= gridParamsList.size()) return {};
  const std::vector<std::string>& params = gridParamsList[static_cast<size_t>(index)];
  if (paramIndex < 0 || static_cast<size_t>(paramIndex) >= params.size()) return {};
  return params[static_cast<size_t>(paramIndex)];
}

}  // namespace qv
