#include "engine/core/frame_loop.h"

#include <array>
#include <string_view>

namespace engine {

namespace {

// Phases first, each followed by its steps; a step's name is its phase's name and one more part.
// Keep in the order of Engine::Tick and Engine::EndOfFrame.
constexpr std::array<const char*, FrameLoop::kMarkerCount> kMarkers = {
    "FrameLoop.TimeUpdate",
    "FrameLoop.TimeUpdate.FrameCount",
    "FrameLoop.TimeUpdate.Clocks",
    "FrameLoop.Start",
    "FrameLoop.Start.ComponentStart",
    "FrameLoop.Update",
    "FrameLoop.Update.ComponentUpdate",
    "FrameLoop.Routines",
    "FrameLoop.Routines.ResumeDueRoutines",
    "FrameLoop.Pumps",
    "FrameLoop.Pumps.MainThreadPumps",
    "FrameLoop.LateUpdate",
    "FrameLoop.LateUpdate.ComponentLateUpdate",
    "FrameLoop.PreRender",
    "FrameLoop.PreRender.CanvasRebuild",
    "FrameLoop.EndOfFrame",
    "FrameLoop.EndOfFrame.EndOfFrameRoutines",
    "FrameLoop.EndOfFrame.DeferredDestroys",
    "FrameLoop.EndOfFrame.SceneUnloads",
    "FrameLoop.EndOfFrame.SceneLoads",
    "FrameLoop.EndOfFrame.FreeDestroyedObjects",
};

bool IsPhase(std::string_view name) { return name.find('.', std::string_view("FrameLoop.").size()) == name.npos; }

}  // namespace

FrameLoopSystem FrameLoop::GetDefaultFrameLoop() {
  FrameLoopSystem root;
  for (const char* name : kMarkers) {
    if (IsPhase(name)) {
      root.subSystemList.push_back({name, {}});
    } else {
      root.subSystemList.back().subSystemList.push_back({name, {}});
    }
  }
  return root;
}

std::span<const char* const> FrameLoop::MarkerNames() { return kMarkers; }

}  // namespace engine
