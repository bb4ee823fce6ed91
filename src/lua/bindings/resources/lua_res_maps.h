// Script forms of the version package's per-bundle data, for the members that take it: a table
// {bundle = "hash"} and a table {bundle = {"url", ...}}. nil is none; entries whose key or value
// has another form are passed over. Main thread only.
#pragma once

#include <algorithm>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "engine/luart/lua_ref.h"
#include "services/version/version_package.h"

namespace qv::res_maps {

inline std::optional<std::map<std::string, std::string>> HashesOf(const engine::LuaTable& table) {
  if (!table) return std::nullopt;
  std::map<std::string, std::string> out;
  for (auto& [name, hash] : table.Pairs<std::string, std::string>()) out.emplace(std::move(name), std::move(hash));
  return out;
}

inline std::optional<std::map<std::string, UrlList>> UrlsOf(const engine::LuaTable& table) {
  if (!table) return std::nullopt;
  std::map<std::string, UrlList> out;
  for (auto& [name, list] : table.Pairs<std::string, engine::LuaTable>()) {
    auto entries = list.Pairs<lua_Integer, std::string>();
    std::sort(entries.begin(), entries.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    auto urls = std::make_shared<std::vector<std::string>>();
    for (auto& entry : entries) urls->push_back(std::move(entry.second));
    out.emplace(std::move(name), std::move(urls));
  }
  return out;
}

}  // namespace qv::res_maps
