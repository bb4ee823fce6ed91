// Cost of the designer's persisted calls and of sound playback at the scale of a busy screen:
// a persisted call of two arguments against the same direct call (the method look-up is paid
// once, not per call), and PlaySound while 100 channels are busy.
#include <benchmark/benchmark.h>

#include <string>

#include "designer/function_persistent.h"
#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "engine/core/reflection.h"
#include "engine/media/audio_clip.h"
#include "media/audio_manager.h"
#include "support/alternating.h"

namespace {

class Counter : public engine::Behaviour {
 public:
  void Add(int amount, float scale) { total += static_cast<double>(amount) * scale; }
  double total = 0;
};

qv::UDesign::FuncParamPersistent Param(const char* typeName, const char* json) {
  qv::UDesign::FuncParamPersistent p;
  p._typename = typeName;
  p._json = json;
  p.OnAfterDeserialize();
  return p;
}

void BM_PersistedCallAgainstDirectCall(benchmark::State& state) {
  engine::Engine e;
  engine::TypeRegistry::Register<Counter>("BenchCounter").Method("Add", &Counter::Add);
  auto* counter = engine::GameObject::Create("counter")->AddComponent<Counter>();
  qv::UDesign::FunctionPersistent call;
  call._target = counter;
  call._funcName = "Add";
  call._paramsPersistent = {Param("int32, base", "2"), Param("float, base", "0.5")};
  call.Invoke();  // the first call builds the values and finds the method
  Counter* direct = counter;
  benchmark::DoNotOptimize(direct);
  qvbench::Alternate(state,
                     {{"persisted",
                       [&call](int64_t n) {
                         for (int64_t i = 0; i < n; ++i) call.Invoke();
                       }},
                      {"direct",
                       [direct](int64_t n) {
                         for (int64_t i = 0; i < n; ++i) {
                           direct->Add(2, 0.5f);
                           benchmark::ClobberMemory();
                         }
                       }}},
                     10000);
  benchmark::DoNotOptimize(counter->total);
}
BENCHMARK(BM_PersistedCallAgainstDirectCall)->Unit(benchmark::kMillisecond);

// 100 long sounds keep their channels busy; each PlaySound of a short clip finds the idle
// channel the previous one left (it is stopped again untimed) or scans all 100 to it.
void BM_PlaySoundWithHundredBusyChannels(benchmark::State& state) {
  engine::Engine e;
  engine::AudioClip* longClip = engine::BuiltinAudioClips::Add("long", 1000);
  engine::AudioClip* shortClip = engine::BuiltinAudioClips::Add("audio/short", 1);
  qv::AudioManager* audio = qv::AudioManager::INSTANCE();
  for (int i = 0; i < 100; ++i) audio->PlaySound(longClip);
  int channel = audio->PlaySound(shortClip);
  for (auto _ : state) {
    audio->soundPlayer(channel)->Stop();
    channel = audio->PlaySound("audio/short");
    benchmark::DoNotOptimize(channel);
  }
  if (channel != 100) state.SkipWithError("a busy channel was taken");
}
BENCHMARK(BM_PlaySoundWithHundredBusyChannels);

}  // namespace

BENCHMARK_MAIN();
