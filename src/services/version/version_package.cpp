/*
 * Turns the JSON text of a version package into plain structs and answers look-ups by manifest
 * name. Parse checks the size and the syntax, then the Read helpers walk document, manifests and
 * bundles, each passing down a text that says where it is. The first value of the wrong shape
 * throws ShapeError, which abandons the whole package, so a caller gets a complete one or none.
 */
#include "services/version/version_package.h"

#include <cmath>
#include <limits>
#include <nlohmann/json.hpp>
#include <set>
#include <stdexcept>

namespace qv {

namespace {

using nlohmann::json;

// Raised inside the reader only; Parse turns it into its error text.
struct ShapeError {
  std::string what;
};

// The place and the problem are joined, as in "Manifests[0].Resources[2].Urls[1]: not a string";
// Parse puts its own prefix in front.
[[noreturn]] void Fail(const std::string& where, const char* problem) { throw ShapeError{where + ": " + problem}; }

const json* Member(const json& object, const char* key) {
  auto it = object.find(key);
  return it == object.end() ? nullptr : &*it;
}

// An absent or null member leaves `out` as it was, which for a fresh item is the empty string.
void ReadString(const json& object, const char* key, const std::string& where, std::string& out) {
  const json* v = Member(object, key);
  if (v == nullptr || v->is_null()) return;
  if (!v->is_string()) Fail(where + "." + key, "not a string");
  out = v->get<std::string>();
}

// An absent Size keeps the default 0, but a null one is refused, unlike in ReadString.
void ReadSize(const json& object, const std::string& where, int32_t& out) {
  const json* v = Member(object, "Size");
  if (v == nullptr) return;
  // A double holds both 32-bit limits exactly, so the comparisons below lose nothing at the edges.
  constexpr double kMin = std::numeric_limits<int32_t>::min(), kMax = std::numeric_limits<int32_t>::max();
  // Tested first because the library's is_number_integer is also true for unsigned values; read as
  // int64_t, 18446744073709551615 would turn into -1 and pass.
  if (v->is_number_unsigned()) {
    if (v->get<uint64_t>() > static_cast<uint64_t>(kMax)) Fail(where + ".Size", "beyond 32 bits");
    out = static_cast<int32_t>(v->get<uint64_t>());
  } else if (v->is_number_integer()) {
    int64_t n = v->get<int64_t>();
    if (n < kMin || n > kMax) Fail(where + ".Size", "beyond 32 bits");
    out = static_cast<int32_t>(n);
  } else if (v->is_number_float()) {
    // Writers that keep every number as a double still write whole sizes.
    double d = v->get<double>();
    // The negated range test also catches NaN, and it precedes the cast, which is undefined for
    // values out of range. 12.0 is accepted as 12, 12.5 is refused.
    if (!(d >= kMin && d <= kMax) || std::trunc(d) != d) Fail(where + ".Size", "not a 32-bit integer");
    out = static_cast<int32_t>(d);
  } else {
    Fail(where + ".Size", "not an integer");
  }
}

// The array under `key`, or null when absent. A null in its place is refused: readers of the
// package rely on every list being there.
const json* ArrayOf(const json& object, const char* key, const std::string& where) {
  const json* v = Member(object, key);
  if (v == nullptr) return nullptr;
  if (!v->is_array()) Fail(where + "." + key, "not an array");
  return v;
}

// Null entries are refused too; only an absent list is allowed and leaves `out` empty.
void ReadUrls(const json& object, const std::string& where, std::vector<std::string>& out) {
  const json* urls = ArrayOf(object, "Urls", where);
  if (urls == nullptr) return;
  out.reserve(urls->size());
  for (size_t i = 0; i < urls->size(); ++i) {
    const json& url = (*urls)[i];
    if (!url.is_string()) Fail(where + ".Urls[" + std::to_string(i) + "]", "not a string");
    out.push_back(url.get<std::string>());
  }
}

const json& ObjectAt(const json& array, size_t i, const std::string& where) {
  if (!array[i].is_object()) Fail(where, "not an object");
  return array[i];
}

ResourceItem ReadResource(const json& object, const std::string& where) {
  ResourceItem item;
  ReadString(object, "Name", where, item.Name);
  ReadSize(object, where, item.Size);
  ReadString(object, "Hash", where, item.Hash);
  // Fills the list the item created for itself, so its Urls pointer is non-null even when the key
  // is absent.
  ReadUrls(object, where, *item.Urls);
  return item;
}

ManifestItem ReadManifest(const json& object, const std::string& where) {
  ManifestItem item;
  ReadString(object, "Name", where, item.Name);
  ReadSize(object, where, item.Size);
  ReadString(object, "Md5", where, item.Md5);
  ReadUrls(object, where, item.Urls);
  if (const json* resources = ArrayOf(object, "Resources", where)) {
    item.Resources.reserve(resources->size());
    // The set holds views into the names stored in item.Resources. The reserve above keeps the
    // vector from reallocating, which would move short strings and leave the views dangling.
    std::set<std::string_view> names;
    for (size_t i = 0; i < resources->size(); ++i) {
      std::string at = where + ".Resources[" + std::to_string(i) + "]";
      item.Resources.push_back(ReadResource(ObjectAt(*resources, i, at), at));
      // Bundles without a Name read as empty, so two of them in one manifest count as a repeat.
      if (!names.insert(item.Resources.back().Name).second) Fail(at + ".Name", "repeats a bundle name");
    }
  }
  return item;
}

}  // namespace

std::optional<VersionPackage> VersionPackage::Parse(std::string_view text, std::string* error) {
  auto failed = [error](std::string why) -> std::optional<VersionPackage> {
    if (error != nullptr) *error = std::move(why);
    return std::nullopt;
  };
  if (text.size() > kMaxTextBytes) return failed("version package larger than " + std::to_string(kMaxTextBytes));
  // With exceptions off, a syntax error gives a discarded value, which has to be tested before
  // anything else is read from it.
  json document = json::parse(text.begin(), text.end(), nullptr, /*allow_exceptions=*/false);
  if (document.is_discarded()) return failed("version package is not valid JSON");
  if (!document.is_object()) return failed("version package is not a JSON object");
  try {
    VersionPackage package;
    ReadString(document, "Name", "package", package.Name);
    ReadString(document, "Guid", "package", package.Guid);
    if (const json* manifests = ArrayOf(document, "Manifests", "package")) {
      package.Manifests.reserve(manifests->size());
      for (size_t i = 0; i < manifests->size(); ++i) {
        std::string at = "Manifests[" + std::to_string(i) + "]";
        package.Manifests.push_back(ReadManifest(ObjectAt(*manifests, i, at), at));
      }
    }
    return package;
  } catch (const ShapeError& e) {
    return failed("version package: " + e.what);
  } catch (const std::bad_alloc&) {
    return failed("version package too large");
  }
}

// Linear search; the pointer leads into Manifests and lasts only until that vector is changed.
const ManifestItem* VersionPackage::Find(std::string_view manifestName) const {
  for (const ManifestItem& m : Manifests)
    if (m.Name == manifestName) return &m;
  return nullptr;
}

std::optional<std::string> VersionPackage::GetManifestHash(std::string_view manifestName) const {
  const ManifestItem* m = Find(manifestName);
  if (m == nullptr) return std::nullopt;
  return m->Md5;
}

std::optional<std::vector<std::string>> VersionPackage::GetManifestUrls(std::string_view manifestName) const {
  const ManifestItem* m = Find(manifestName);
  if (m == nullptr) return std::nullopt;
  return m->Urls;
}

namespace {
// Shared body of the two bundle maps; `pick` chooses the value taken from each bundle. No manifest
// gives none, whereas a manifest without bundles gives an empty map.
template <class Value, class Pick>
std::optional<std::map<std::string, Value>> BundleMap(const ManifestItem* m, Pick pick) {
  if (m == nullptr) return std::nullopt;
  std::map<std::string, Value> out;
  for (const ResourceItem& r : m->Resources)
    if (!out.emplace(r.Name, pick(r)).second)
      throw std::invalid_argument("manifest \"" + m->Name + "\" repeats the bundle \"" + r.Name + "\"");
  return out;
}
}  // namespace

std::optional<std::map<std::string, std::string>> VersionPackage::GetResHashes(std::string_view manifestName) const {
  return BundleMap<std::string>(Find(manifestName), [](const ResourceItem& r) { return r.Hash; });
}

std::optional<std::map<std::string, UrlList>> VersionPackage::GetResUrls(std::string_view manifestName) const {
  // Copies the shared pointer, not the strings, so editing a list in the map edits the package as
  // well.
  return BundleMap<UrlList>(Find(manifestName), [](const ResourceItem& r) { return r.Urls; });
}

}  // namespace qv
