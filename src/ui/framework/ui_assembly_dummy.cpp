/*
 * Fetches the source unit from UIAssemblyCache, at once or through an async action, and hands it
 * to Place, which stores it, parents it and shows it; Hide acts on the unit stored last.
 */
#include "ui/framework/ui_assembly_dummy.h"

#include <any>

#include "engine/core/gameobject.h"
#include "ui/framework/ui_assembly_cache.h"

namespace qv {

void UIAssemblyDummy::Show() {
  const std::string path = _source.assetPath().value_or(std::string());
  if (!_asyncMode) {
    Place(UIAssemblyCache::Load(path));
    return;
  }
  engine::Ref<UIAssemblyDummy> self(this);
  // The load may finish after this dummy is destroyed, so the callback tests a Ref instead of
  // using a raw `this`.
  UIAssemblyCache::LoadAsync(path)->OnCompleted(Callback<void(AsyncAction&)>([self](AsyncAction& done) {
    const auto* unit = std::any_cast<UIAssembly*>(&done.value());
    if (self && unit != nullptr) self->Place(*unit);
  }));
}

void UIAssemblyDummy::Place(UIAssembly* unit) {
  if (unit == nullptr) return;
  _ui = unit;
  unit->transform()->SetParent(transform(), false);
  // SetParent(…, false) keeps the unit's local values, so its offset is zeroed to put it at the
  // dummy's origin.
  unit->transform()->localPosition = engine::Vector3{};
  unit->Show(0.0f, true, nullptr, nullptr, false);
}

void UIAssemblyDummy::Hide() {
  if (UIAssembly* unit = _ui.get()) unit->Hide();
}

}  // namespace qv
