// A notification-dot tree for scripts: about a thousand keys in four levels (a root over 10
// groups of 10 sections of 10 leaves), every key with a script check that counts its calls in
// `calls`; a leaf is set while `flags[leaf]` is true. Sections answer to the filters "shop" and 7.
#pragma once

namespace qvtest {

inline constexpr const char* kRedPointTree = R"(
  flags = {}
  calls = 0
  local function leafCheck(key) return function(data) calls = calls + 1 return flags[key] == true end end
  local function none() calls = calls + 1 return false end
  RedPointManager.BindKey('root', none, nil, nil)
  for g = 1, 10 do
    local group = 'g' .. g
    RedPointManager.BindKey(group, none, {'root'}, nil)
    for s = 1, 10 do
      local section = group .. '.s' .. s
      RedPointManager.BindKey(section, none, {group}, {'shop', 7})
      for l = 1, 10 do
        local leaf = section .. '.l' .. l
        RedPointManager.BindKey(leaf, leafCheck(leaf), {section}, nil)
      end
    end
  end
)";

}  // namespace qvtest
