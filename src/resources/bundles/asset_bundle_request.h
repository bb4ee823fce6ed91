// The waitable handle of an asynchronous bundle operation (AssetBundleGroup::Request): progress,
// outcome, a value and a completion callback. Routines wait on it like on any engine wait
// object (it keeps them waiting until it is done); scripts read and write its fields. A request
// goes once from pending to done and nothing resets it.
//
// Requests are shared (std::shared_ptr): the operation that completes it, the routines that
// wait on it and the scripts that hold it. Main thread only.
#pragma once

#include <memory>
#include <string>

#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "services/queue/callback.h"

namespace qv {

class AssetBundleGroupRequest final : public engine::YieldInstruction,
                                      public std::enable_shared_from_this<AssetBundleGroupRequest> {
 public:
  // Receives the request's value (or null) once, at completion.
  using DoneCallback = Callback<void(engine::Object*)>;

  AssetBundleGroupRequest() = default;

  // The result; null before completion, for operations without one, or once it is destroyed.
  engine::Object* value() const { return _value.get(); }

  // Completes the request: outcome, value, done, progress 1, then `onDone(value)` when set. An
  // error raised by the callback goes to the caller; the request is complete by then. Nothing
  // on a request that is done already (also from within its own `onDone`).
  void NotifyDone(engine::Object* value, bool success);
  // A routine that ends once the request is done, testing once per frame (the first time at
  // once). The routine holds the request.
  engine::Routine WaitUntilDone();
  bool keepWaiting() const override { return !isDone; }

  DoneCallback onDone;
  float progress = 0;     // 0..1; 1 once done
  std::string userValue;  // free for the caller
  // Set while a group brings its bundles up to date: the bundle being loaded now.
  bool isAssetCached = false;
  float assetSize = 0;
  float assetProgress = 0;
  std::string assetName;
  bool isDone = false;
  bool success = false;

 private:
  static engine::Routine WaitFor(std::shared_ptr<const AssetBundleGroupRequest> request);

  engine::Ref<engine::Object> _value;
};

}  // namespace qv
