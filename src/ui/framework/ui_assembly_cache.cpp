#include "ui/framework/ui_assembly_cache.h"

#include "engine/core/engine.h"

namespace qv::QuorvanUI {

namespace {
struct CacheState {
  explicit CacheState(engine::Engine&) {}
  UIAssemblyLoadMode loadMode = UIAssemblyLoadMode::Direct;
};
CacheState& State() { return engine::Engine::Current().Module<CacheState>(); }
}  // namespace

UIAssemblyLoadMode UIAssemblyCache::LoadMode() { return State().loadMode; }

void UIAssemblyCache::set_LoadMode(UIAssemblyLoadMode mode) { State().loadMode = mode; }

}  // namespace qv::QuorvanUI
