// ListInt, ListDouble, ListString: the base library's lists of 32-bit integers, doubles and
// texts, indexed from 0 as the host indexes them. Script callbacks (comparisons, predicates)
// run over a copy of the list, so a callback that edits the list cannot break the walk; Sort
// with a comparison writes the sorted copy back (a stable sort: a comparison that orders
// inconsistently gives some order, never a fault).
#include <algorithm>
#include <cstdint>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/luart/lua_class.h"
#include "lua/bindings/delegation/lua_delegation.h"
#include "lua/bindings/services/lua_lists.h"
#include "lua/bindings/services/lua_values.h"
#include "lua/bindings/services/services_bindings.h"

namespace qv {

namespace {

// Implements one list type for scripts, as a template over the element type. The script's object
// is a shared handle to a vector, and the members work on that vector in place, so holders of the
// same handle see each other's edits. Members that take a callback first reject an empty one, then
// walk a copy, and those that change the list replace its contents at the end. Register binds the
// whole set under a given name, once per element type.
template <class T>
struct ListMembers {
  using List = LuaList<T>;
  using Items = std::vector<T>;

  static List New() { return std::make_shared<Items>(); }
  static List FromArray(lua_values::LuaArray<T> items) { return std::make_shared<Items>(std::move(items.items)); }

  // With a count of 3 the indexes 0 to 2 pass, while -1 and 3 throw; an empty list rejects every
  // index.
  static size_t At(const Items& items, int32_t index) {
    if (index < 0 || static_cast<size_t>(index) >= items.size())
      throw std::out_of_range("index " + std::to_string(index) + " is out of range (count " +
                              std::to_string(items.size()) + ")");
    return static_cast<size_t>(index);
  }

  static int32_t Count(Items& self) { return static_cast<int32_t>(self.size()); }
  static T GetItem(Items& self, int32_t index) { return self[At(self, index)]; }
  static void SetItem(Items& self, int32_t index, T value) { self[At(self, index)] = std::move(value); }
  static void Add(Items& self, T value) { self.push_back(std::move(value)); }
  // The values are a separate vector read from a script table, so the insertion never reads from
  // the storage it may reallocate.
  static void AddRange(Items& self, lua_values::LuaArray<T> values) {
    self.insert(self.end(), values.items.begin(), values.items.end());
  }
  static void Insert(Items& self, int32_t index, T value) {
    // At is not used here because index may equal the count, which appends: a list of 3 accepts 0
    // to 3.
    if (index < 0 || static_cast<size_t>(index) > self.size()) throw std::out_of_range("index is out of range");
    self.insert(self.begin() + index, std::move(value));
  }
  // Only the first match goes: removing 5 from {5, 7, 5} leaves {7, 5}.
  static bool Remove(Items& self, T value) {
    auto it = std::find(self.begin(), self.end(), value);
    if (it == self.end()) return false;
    self.erase(it);
    return true;
  }
  static void RemoveAt(Items& self, int32_t index) {
    self.erase(self.begin() + static_cast<ptrdiff_t>(At(self, index)));
  }
  static void Clear(Items& self) { self.clear(); }
  // Elements are compared with ==, so for doubles a stored 0.1 + 0.2 is not found as 0.3.
  static bool Contains(Items& self, T value) { return std::find(self.begin(), self.end(), value) != self.end(); }
  static int32_t IndexOf(Items& self, T value) {
    auto it = std::find(self.begin(), self.end(), value);
    return it == self.end() ? -1 : static_cast<int32_t>(it - self.begin());
  }
  static void Reverse(Items& self) { std::reverse(self.begin(), self.end()); }
  static void Sort(Items& self) { std::sort(self.begin(), self.end()); }
  static void SortBy(Items& self, ListComparison<T> comparison) {
    if (!comparison) throw std::invalid_argument("comparison is nil");
    Items sorted = self;
    // A negative result puts a first. With a - b, {3, 1, 2} becomes {1, 2, 3}; elements that
    // compare as 0 keep their order.
    std::stable_sort(sorted.begin(), sorted.end(), [&](const T& a, const T& b) { return comparison(a, b) < 0; });
    // Assigned last, so an exception from the comparison leaves the list's order as it was.
    self = std::move(sorted);
  }
  // Called before the walk, so a nil predicate is an error even on an empty list.
  static ListPredicate<T> Checked(ListPredicate<T> match) {
    if (!match) throw std::invalid_argument("match is nil");
    return match;
  }
  // The index counts in the copy, so it may no longer fit if the predicate edited the list.
  static int32_t FindIndex(Items& self, ListPredicate<T> match) {
    const ListPredicate<T> test = Checked(std::move(match));
    const Items items = self;
    for (size_t i = 0; i < items.size(); ++i)
      if (test(items[i])) return static_cast<int32_t>(i);
    return -1;
  }
  // nullopt keeps "nothing found" distinct from finding 0 or an empty text.
  static std::optional<T> Find(Items& self, ListPredicate<T> match) {
    const ListPredicate<T> test = Checked(std::move(match));
    const Items items = self;
    for (const T& item : items)
      if (test(item)) return item;
    return std::nullopt;
  }
  static bool Exists(Items& self, ListPredicate<T> match) { return FindIndex(self, std::move(match)) >= 0; }
  static List FindAll(Items& self, ListPredicate<T> match) {
    const ListPredicate<T> test = Checked(std::move(match));
    List out = New();
    // The range-for keeps this temporary copy alive until the loop ends.
    for (const T& item : Items(self))
      if (test(item)) out->push_back(item);
    return out;
  }
  static int32_t RemoveAll(Items& self, ListPredicate<T> match) {
    const ListPredicate<T> test = Checked(std::move(match));
    Items kept;
    const Items items = self;
    for (const T& item : items)
      if (!test(item)) kept.push_back(item);
    const auto removed = static_cast<int32_t>(items.size() - kept.size());
    // Replaces the whole contents, including edits the predicate made meanwhile. Removing the even
    // numbers from {1, 2, 3, 4} leaves {1, 3} and returns 2, counted against the copy.
    self = std::move(kept);
    return removed;
  }
  // Gives the script a detached table, whereas FindAll returns a new list handle.
  static lua_values::LuaArray<T> ToArray(Items& self) { return {self}; }

  static void Register(lua_State* L, const char* name) {
    // The class type depends on T, so the chained member templates need the template keyword.
    engine::LuaClass<List>(L, name)
        .template Constructor<&New>()
        .template Static<&FromArray>("FromArray")
        .template Property<&Count>("Count")
        .template Method<&GetItem>("getItem")
        .template Method<&SetItem>("setItem")
        .template Method<&Add>("Add")
        .template Method<&AddRange>("AddRange")
        .template Method<&Insert>("Insert")
        .template Method<&Remove>("Remove")
        .template Method<&RemoveAt>("RemoveAt")
        .template Method<&Clear>("Clear")
        .template Method<&Contains>("Contains")
        .template Method<&IndexOf>("IndexOf")
        .template Method<&Reverse>("Reverse")
        .template Method<&Sort, &SortBy>("Sort")
        .template Method<&Find>("Find")
        .template Method<&FindIndex>("FindIndex")
        .template Method<&FindAll>("FindAll")
        .template Method<&Exists>("Exists")
        .template Method<&RemoveAll>("RemoveAll")
        .template Method<&ToArray>("ToArray");
  }
};

}  // namespace

void Lua_ListInt::reg(lua_State* L) { ListMembers<int32_t>::Register(L, "ListInt"); }
void Lua_ListDouble::reg(lua_State* L) { ListMembers<double>::Register(L, "ListDouble"); }
void Lua_ListString::reg(lua_State* L) { ListMembers<std::string>::Register(L, "ListString"); }

}  // namespace qv
