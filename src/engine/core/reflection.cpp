/*
 * Keeps the component types in two maps: one by name, which owns each TypeInfo, and one by C++
 * type, which only points into the first. Registration fills both through Slot and Index; later
 * look-ups yield a TypeInfo that sets fields or invokes methods on a component.
 */
#include "engine/core/reflection.h"

#include <memory>

namespace engine {

namespace {
struct Types {
  std::map<std::string, std::unique_ptr<TypeInfo>, std::less<>> by_name;
  std::unordered_map<std::type_index, TypeInfo*> by_type;
};
Types& types() {
  static Types t;
  return t;
}
}  // namespace

GameObject* RefResolver::Lookup(const std::string& id) const {
  auto it = objects_.find(id);
  return it == objects_.end() ? nullptr : it->second;
}

void RefResolver::ResolveAll() {
  // Fixes run in the order they were deferred and see a const resolver, so none can add to the
  // list being walked.
  for (auto& fix : fixes_) fix(*this);
  fixes_.clear();
}

bool TypeInfo::SetField(Component& c, std::string_view field, const nlohmann::json& value, RefResolver& refs) const {
  auto it = fields_.find(field);
  if (it == fields_.end()) return false;
  it->second(c, value, refs);
  return true;
}

bool TypeInfo::Invoke(Component& c, std::string_view method, const std::vector<std::string>& args) const {
  auto it = methods_.find(method);
  if (it == methods_.end()) return false;
  it->second(c, args);
  return true;
}

TypeInfo& TypeRegistry::Slot(const std::string& name) {
  auto& slot = types().by_name[name];
  // A name registered again gets the same TypeInfo back, so pointers from Find stay valid.
  if (!slot) slot = std::make_unique<TypeInfo>();
  return *slot;
}

void TypeRegistry::Index(std::type_index type, TypeInfo& info) { types().by_type[type] = &info; }

const TypeInfo* TypeRegistry::Find(std::string_view name) {
  auto& t = types().by_name;
  auto it = t.find(name);
  return it == t.end() ? nullptr : it->second.get();
}

const TypeInfo::TypedMethod* TypeInfo::FindMethod(std::string_view name,
                                                  const std::vector<std::type_index>& parameters) const {
  auto [from, to] = typed_methods_.equal_range(name);
  // Parameter types must match exactly, without conversions: a float overload is not found for
  // int.
  for (auto it = from; it != to; ++it)
    if (it->second.parameters == parameters) return &it->second;
  return nullptr;
}

const TypeInfo* TypeRegistry::TypeOf(const Component& c) {
  auto& t = types().by_type;
  auto it = t.find(typeid(c));
  return it == t.end() ? nullptr : it->second;
}

}  // namespace engine
