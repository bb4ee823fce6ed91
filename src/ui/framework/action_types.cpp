/*
 * Maps action type names to loader functions; Load finds the loader by name and lets it fetch the
 * asset.
 */
#include "ui/framework/action_types.h"

#include <map>

#include "services/logging/qv_debug.h"

namespace qv {

namespace {

// The local static is built on first call, whatever the start-up order, and std::less<> allows
// look-ups by string_view.
std::map<std::string, ActionTypes::Loader, std::less<>>& Loaders() {
  static std::map<std::string, ActionTypes::Loader, std::less<>> loaders;
  return loaders;
}

}  // namespace

void ActionTypes::Add(const std::string& name, Loader loader) { Loaders()[name] = loader; }

BaseAction* ActionTypes::Load(std::string_view type, std::string_view asset) {
  auto it = Loaders().find(type);
  if (it == Loaders().end()) {
    QVDebug::LogError("unknown action type \"" + std::string(type) + "\" (asset \"" + std::string(asset) + "\")");
    return nullptr;
  }
  return it->second(asset);
}

}  // namespace qv
