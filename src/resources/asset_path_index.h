// An index from asset path to the registered bundles that hold it, so that a look-up by path
// costs the same however many bundles are loaded. Keys are lower-case paths as a bundle lists
// them, plus each path's extension-less stem, which bundle look-ups accept too. Main thread only.
#pragma once

#include <algorithm>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace qv {

// The path without its last extension, as bundle look-ups match it: empty when the last path
// segment has no extension (or is nothing but one, like ".txt").
inline std::string_view AssetPathStem(std::string_view path) {
  const size_t slash = path.rfind('/');
  const size_t dot = path.rfind('.');
  const size_t segment = slash == std::string_view::npos ? 0 : slash + 1;
  if (dot == std::string_view::npos || dot <= segment) return {};
  return path.substr(0, dot);
}

// Maps keys to the entries (of type Entry, owned elsewhere) registered under them.
template <class Entry>
class AssetPathIndex {
  // Deliberately not noexcept: the standard library then keeps each key's hash in its node, so
  // a look-up walking a bucket compares stored hashes instead of hashing every key it meets.
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  using Map = std::unordered_map<std::string, std::vector<Entry*>, KeyHash, std::equal_to<>>;

 public:
  using Bucket = std::vector<Entry*>;

  // The keys one entry was added under, kept by the entry for its removal. Map nodes do not
  // move when the map grows, so they are held directly.
  class Registration {
    friend class AssetPathIndex;
    std::vector<typename Map::value_type*> nodes_;
  };

  // Adds `entry` under every lower-case path of `paths` and its stem.
  void Add(Entry& entry, const std::vector<std::string>& paths, Registration& registration) {
    registration.nodes_.reserve(registration.nodes_.size() + paths.size() * 2);
    for (const std::string& path : paths) {
      AddKey(path, entry, registration);
      if (std::string_view stem = AssetPathStem(path); !stem.empty()) AddKey(stem, entry, registration);
    }
  }

  // Takes `entry` out from under every key it was added with.
  void Remove(Entry& entry, Registration& registration) {
    for (auto* node : registration.nodes_) {
      std::erase(node->second, &entry);
      if (node->second.empty()) map_.erase(map_.find(node->first));
    }
    registration.nodes_.clear();
  }

  // The entries under a lower-case key, in no particular order; null when there are none.
  const Bucket* Find(std::string_view key) const {
    auto it = map_.find(key);
    return it == map_.end() ? nullptr : &it->second;
  }

  size_t keyCount() const { return map_.size(); }

 private:
  void AddKey(std::string_view key, Entry& entry, Registration& registration) {
    auto it = map_.find(key);
    if (it == map_.end()) it = map_.emplace(std::string(key), Bucket{}).first;
    // Keys of one entry arrive together, so a key it already has ends its bucket (two paths
    // may share a stem, or a stem may equal another path).
    if (!it->second.empty() && it->second.back() == &entry) return;
    it->second.push_back(&entry);
    registration.nodes_.push_back(&*it);
  }

  Map map_;
};

}  // namespace qv
