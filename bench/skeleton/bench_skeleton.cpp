// Frame cost of the skeletal runtime: 100 skeletons of 30 bones, each with a looping base
// animation on track 0 and a one-shot queued again and again on track 1, advanced, applied and
// posed once a frame; against the floor of the same bone-matrix products over bare arrays, in
// turns.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/skeleton/animation_state.h"
#include "engine/skeleton/skeleton.h"
#include "engine/skeleton/skeleton_json.h"
#include "support/alternating.h"

namespace {

// Builds one skeleton description in memory, parses it once and shares the result among all the
// animated skeletons, while plain arrays of the same bone count and tree shape stand for the
// floor. Both sides are handed to the alternating timer as callbacks that keep their state from
// batch to batch, so animation time and the bare angle run on through the whole benchmark. The
// timer leaves nanoseconds per frame in the counters, one frame being all the skeletons together,
// and main prints the ratio of the two medians.
constexpr int kSkeletons = 100;
constexpr int kBones = 30;
constexpr float kFrame = 1.0f / 60;

// A binary tree of kBones bones (bone i the child of bone (i - 1) / 2), "base" turning
// every bone and moving the root over 2 s, "action" scaling every third bone over 0.5 s.
nlohmann::json BenchSkeleton() {
  using J = nlohmann::json;
  J bones = J::array({J{{"name", "b0"}}});
  J baseBones = J::array(), actionBones = J::array();
  for (int i = 1; i < kBones; ++i) {
    const std::string name = "b" + std::to_string(i);
    // A parent is always pushed before its children, since (i - 1) / 2 is less than i: b5 hangs
    // from b2, and b2 from b0.
    bones.push_back({{"name", name}, {"parent", "b" + std::to_string((i - 1) / 2)}, {"x", 10}, {"rotation", 15 * i}});
    baseBones.push_back({{"bone", name},
                         {"rotate", J::array({J{{"time", 0}, {"angle", 0}}, J{{"time", 1}, {"angle", 30}},
                                              J{{"time", 2}, {"angle", 0}}})}});
    // Bone 0 is outside this loop, so the scaled bones are b3, b6 and so on up to b27, nine in
    // all.
    if (i % 3 == 0)
      actionBones.push_back(
          {{"bone", name},
           {"scale", J::array({J{{"time", 0}, {"x", 1}, {"y", 1}}, J{{"time", 0.5}, {"x", 1.5}, {"y", 0.5}}})}});
  }
  // The root gets a translate timeline only. It ends at (5, 2) rather than where it began, so the
  // two ends differ when the loop wraps, unlike the rotations, which return to 0.
  baseBones.push_back(
      {{"bone", "b0"},
       {"translate", J::array({J{{"time", 0}, {"x", 0}, {"y", 0}}, J{{"time", 2}, {"x", 5}, {"y", 2}}})}});
  return {{"bones", bones},
          {"slots", J::array()},
          {"animations", J::array({J{{"name", "base"}, {"duration", 2}, {"bones", baseBones}},
                                   J{{"name", "action"}, {"duration", 0.5}, {"bones", actionBones}}})}};
}

struct Posed {
  std::unique_ptr<engine::Skeleton> skeleton;
  std::shared_ptr<engine::AnimationState> state;
};

// The floor: one bone's world matrix from its parent's, the product the runtime does per bone.
struct BareBone {
  // The index of the parent in the same array, or -1 for the root.
  int parent;
  float x, y, rotation, a, b, c, d, worldX, worldY;
};

// Works in one forward pass, so a parent must stand before its children or they would read its
// matrix from the previous call. With angle 0, the root sits at (10, 0) unrotated, bone 1 lands at
// (20, 0) turned 15 degrees, and bone 3 at about (29.66, 2.59).
void PoseBare(std::vector<BareBone>& bones, float angle) {
  for (BareBone& bone : bones) {
    const float r = (bone.rotation + angle) * 0.017453292f;
    const float cs = std::cos(r), sn = std::sin(r);
    if (bone.parent < 0) {
      bone.a = cs, bone.b = -sn, bone.c = sn, bone.d = cs, bone.worldX = bone.x, bone.worldY = bone.y;
      continue;
    }
    const BareBone& p = bones[static_cast<size_t>(bone.parent)];
    bone.a = p.a * cs + p.b * sn;
    bone.b = -p.a * sn + p.b * cs;
    bone.c = p.c * cs + p.d * sn;
    bone.d = -p.c * sn + p.d * cs;
    bone.worldX = p.a * bone.x + p.b * bone.y + p.worldX;
    bone.worldY = p.c * bone.x + p.d * bone.y + p.worldY;
  }
}

void BM_SkeletonsAgainstBareBones(benchmark::State& state) {
  engine::Engine e;
  std::string error;
  const std::shared_ptr<const engine::SkeletonData> data = engine::ParseSkeletonData(BenchSkeleton(), {}, 1, error);
  if (!data) {
    state.SkipWithError(error.c_str());
    return;
  }
  std::vector<Posed> skeletons;
  for (int i = 0; i < kSkeletons; ++i) {
    Posed p{std::make_unique<engine::Skeleton>(data), std::make_shared<engine::AnimationState>(data, 0.1f)};
    p.state->SetAnimation(0, "base", true);
    p.state->SetAnimation(1, "action", false);
    // Skeleton i starts i frames in, so the last one begins 99 / 60 = 1.65 s ahead of the first.
    p.state->Update(kFrame * static_cast<float>(i));  // out of step with each other
    skeletons.push_back(std::move(p));
  }
  std::vector<std::vector<BareBone>> bare(kSkeletons, std::vector<BareBone>(kBones));
  // The root needs its explicit -1, because (0 - 1) / 2 truncates to 0 and would make it its own
  // parent.
  for (auto& bones : bare)
    for (int i = 0; i < kBones; ++i)
      bones[static_cast<size_t>(i)] = {
          i == 0 ? -1 : (i - 1) / 2, 10, 0, 15.0f * static_cast<float>(i), 1, 0, 0, 1, 0, 0};
  float angle = 0;

  qvbench::Alternate(state,
                     {{"runtime",
                       [&](int64_t frames) {
                         for (int64_t f = 0; f < frames; ++f)
                           for (Posed& p : skeletons) {
                             p.state->Update(kFrame);
                             const engine::TrackEntry* action = p.state->GetCurrent(1);
                             // Queues another run only when none is waiting, so the queue does not
                             // grow with the number of frames.
                             if (action != nullptr && action->next() == nullptr)
                               p.state->AddAnimation(1, "action", false, action->animationEnd());
                             p.state->Apply(*p.skeleton);
                             p.skeleton->UpdateWorldTransform();
                           }
                         benchmark::DoNotOptimize(skeletons.back().skeleton->bones().back().worldX);
                       }},
                      {"bare",
                       [&](int64_t frames) {
                         for (int64_t f = 0; f < frames; ++f) {
                           // Turns every bone a little further each frame, so the sines and
                           // cosines are taken of new angles.
                           angle += 0.5f;
                           for (auto& bones : bare) PoseBare(bones, angle);
                         }
                         benchmark::DoNotOptimize(bare.back().back().worldX);
                       }}},
                     20);
  // These keys are the side names given above plus "_ns"; renaming a side means changing them here
  // too.
  state.counters["runtime_us_per_frame"] = state.counters["runtime_ns"] / 1000;
  state.counters["bare_us_per_frame"] = state.counters["bare_ns"] / 1000;
}
BENCHMARK(BM_SkeletonsAgainstBareBones)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return qvbench::RunWithSummary(argc, argv, [](qvbench::RatioReporter& r) {
    // The key must equal the benchmark's function name, or no line is printed. The counts in the
    // text are literals and have to follow kSkeletons and kBones by hand.
    r.Summarise("BM_SkeletonsAgainstBareBones",
                "100 skeletons of 30 bones on two tracks, updated and posed: %.2fx the bare bone-matrix floor");
  });
}
