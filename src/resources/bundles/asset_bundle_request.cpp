#include "resources/bundles/asset_bundle_request.h"

namespace qv {

void AssetBundleGroupRequest::NotifyDone(engine::Object* value, bool succeeded) {
  if (isDone) return;  // done once: a later completion changes nothing and calls no one
  success = succeeded;
  _value = value;
  isDone = true;
  progress = 1;
  if (onDone) onDone(value);
}

engine::Routine AssetBundleGroupRequest::WaitUntilDone() { return WaitFor(shared_from_this()); }

engine::Routine AssetBundleGroupRequest::WaitFor(std::shared_ptr<const AssetBundleGroupRequest> request) {
  while (!request->isDone) co_await engine::NextFrame{};
}

}  // namespace qv
