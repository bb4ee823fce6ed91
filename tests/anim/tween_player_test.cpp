// The tween players: merged settings, stored actions of preset and player, inverse runs, events
// and handlers, and the named players of TweenPlayerNew.
#include "anim/players/tween_player.h"

#include <gmock/gmock.h>

#include "anim/players/tween_player_new.h"
#include "engine/assets/resources.h"
#include "test_binder.h"
#include "tween_fixture.h"

namespace animtest {
namespace {

using qv::UAnimation::TweenDataObject;
using qv::UAnimation::TweenEventSender;
using qv::UAnimation::TweenMode;
using qv::UAnimation::TweenPlayer;
using qv::UAnimation::TweenPlayerNew;
using testing::ElementsAre;

// Checks how TweenPlayer and TweenPlayerNew turn their settings, merged with a preset where one is
// given, into a running tween, and what they call along the way. Play builds the tween, the
// installed binder carries out the stored actions on it, and Frames then advances time, mostly in
// steps of this quarter second, which adds up exactly in binary so that times can be compared for
// equality. The binder is installed globally, so the fixture puts in a fresh one for each test and
// takes it out again. The later suite reuses that fixture for named entries.
constexpr double kQuarter = 0.25;

class TweenPlayerTest : public TweenTest {
 protected:
  TweenPlayerTest() {
    auto owned = std::make_unique<TestBinder>();
    // The pointer has to be read before the move, after which owned is empty. Ownership goes to
    // Install, so this pointer is usable only while the binder stays installed.
    binder = owned.get();
    qv::UAnimation::TweenCallBinder::Install(std::move(owned));
    object = engine().CreateGameObject("Player");
    player = object->AddComponent<TweenPlayer>();
  }
  ~TweenPlayerTest() override { qv::UAnimation::TweenCallBinder::Install(nullptr); }

  TweenDataObject* Preset(float duration, float delay = 0, float timeScale = 1, TweenMode mode = TweenMode::Once) {
    TweenDataObject* preset = engine::Resources::CreateInstance<TweenDataObject>();
    preset->tweenData._duration = duration;
    preset->tweenData._delay = delay;
    preset->tweenData._timeScale = timeScale;
    preset->tweenData._mode = mode;
    return preset;
  }
  Tween* Played() const { return player->tween(); }

  TestBinder* binder = nullptr;
  TweenPlayer* player = nullptr;
};

TEST_F(TweenPlayerTest, OwnSettingsMergeWithThePresets) {
  struct Case {
    const char* name;
    float ownDuration, ownDelay, ownTimeScale;
    bool preset;
    float duration, delay, timeScale;
    TweenMode mode;
  };
  // Third row, traced: the own duration 1 is kept, the delay is 0.5 + 0.25 = 0.75, and the scale
  // is 2 x 0.5 = 1. In the first row the own duration 0 counts as unset and gives way to the
  // preset's 2.
  const Case cases[] = {
      {"own duration 0 takes the preset's", 0, 0, 1, true, 2, 0.25f, 0.5f, TweenMode::Loop},
      {"own duration 0 alone is 0", 0, 0, 1, false, 0, 0, 1, TweenMode::Once},
      {"delays add, scales multiply", 1, 0.5f, 2, true, 1, 0.75f, 1, TweenMode::Loop},
      {"own settings alone", 3, 0.5f, 2, false, 3, 0.5f, 2, TweenMode::Once},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    player->_duration = c.ownDuration;
    player->_delay = c.ownDelay;
    player->_timeScale = c.ownTimeScale;
    player->_mode = TweenMode::Once;
    player->_tweenInheritedData = c.preset ? Preset(2, 0.25f, 0.5f, TweenMode::Loop) : nullptr;
    EXPECT_EQ(player->preferDuration(), c.duration);
    EXPECT_EQ(player->preferDelay(), c.delay);
    EXPECT_EQ(player->preferTimeScale(), c.timeScale);
    EXPECT_EQ(player->preferTweenMode(), c.mode) << "the preset's mode wins";
    player->Play();
    ASSERT_NE(Played(), nullptr);
    EXPECT_EQ(Played()->duration(), c.duration);
    EXPECT_EQ(Played()->timeScale(), c.timeScale);
    EXPECT_EQ(Played()->mode(), c.mode);
  }

  // The own ease when one is chosen, else the preset's.
  TweenDataObject* eased = Preset(1);
  eased->tweenData._ease.codeImplements = true;
  eased->tweenData._ease.funcLongName = "Quorvan/UAnimation.Tween.EaseFunc/EaseInQuad";
  player->_tweenInheritedData = eased;
  // EaseInQuad gives 0.5 x 0.5 = 0.25. EaseOutCubic below gives 1 - 0.5 x 0.5 x 0.5 = 0.875, so
  // the result tells which ease was used.
  EXPECT_EQ(player->preferEaseFunc()(0.5f), 0.25f);
  player->_ease.codeImplements = true;
  player->_ease.funcLongName = "Quorvan/UAnimation.Tween.EaseFunc/EaseOutCubic";
  EXPECT_EQ(player->preferEaseFunc()(0.5f), 0.875f);
}

TEST_F(TweenPlayerTest, TheDelaysOfPlayerAndPresetAddUp) {
  player->_delay = 0.5f;
  player->_tweenInheritedData = Preset(1, 0.25f);
  player->Play();
  int starts = 0;
  Played()->OnStart([&] { ++starts; });
  // Two steps reach 0.5 s, where the player's delay alone would already have started the run.
  Frames(2, kQuarter);
  EXPECT_EQ(starts, 0);
  Frames(1, kQuarter);
  EXPECT_EQ(starts, 1) << "after 0.75 s";
}

TEST_F(TweenPlayerTest, PresetActionsRunFirstAndOwnCallsConfigureTheSameAction) {
  TweenDataObject* preset = Preset(1);
  preset->tweenData._actions.push_back(StoredAction("UAnimation.MoveTo, Quorvan", "To", "[0, 100, 0]"));
  player->_tweenInheritedData = preset;
  player->_actions.push_back(StoredAction("UAnimation.MoveTo, Quorvan", "To", "[50, 0, 0]"));
  player->_actions.push_back(StoredAction("UAnimation.Nothing, Quorvan", "To", "[1, 1, 1]"));
  player->Play();
  // Two calls for three actions: the type lookup fails for the third before any call is made on
  // it.
  EXPECT_THAT(binder->calls, ElementsAre("To", "To"));
  EXPECT_TRUE(log_.Contains("Cant find type witht name = UAnimation.Nothing, Quorvan"));
  Frames(5, kQuarter);
  // Both calls reached one MoveTo, so the later target replaces the whole vector: y ends at 0 and
  // not at 100.
  EXPECT_VEC3_NEAR(object->transform()->localPosition, 50, 0, 0);
}

TEST_F(TweenPlayerTest, WithoutABinderTheStoredActionsAreSkipped) {
  qv::UAnimation::TweenCallBinder::Install(nullptr);
  player->_actions.push_back(StoredAction("UAnimation.MoveTo, Quorvan", "To", "[50, 0, 0]"));
  player->Play();
  EXPECT_TRUE(log_.Contains("action skipped: UAnimation.MoveTo, Quorvan"));
  Frames(5, kQuarter);
  EXPECT_VEC3_NEAR(object->transform()->localPosition, 0, 0, 0);
}

TEST_F(TweenPlayerTest, AnInverseRunEndsWithoutTheCompletionCallback) {
  int completions = 0;
  player->SetTweenEndEvent([&] { ++completions; });
  player->_actions.push_back(StoredAction("UAnimation.MoveTo, Quorvan", "To", "[8, 0, 0]"));
  player->PlayInverse();
  EXPECT_EQ(Played()->timeScale(), -1.0f);
  Frames(5, kQuarter);
  EXPECT_EQ(Played(), nullptr) << "destroyed at the end of its run";
  EXPECT_EQ(completions, 0);
  // The end callback stays with the player after the inverse run, and the forward run then calls
  // it once.
  player->Play();
  Frames(5, kQuarter);
  EXPECT_EQ(completions, 1);
}

TEST_F(TweenPlayerTest, PlayingTwiceInOneFrameKeepsOnlyTheSecondTween) {
  player->_duration = 1;
  player->Play();
  // A Ref, unlike a raw pointer, can still be asked after its tween is destroyed, and then tests
  // false.
  engine::Ref<Tween> first = Played();
  player->Play();
  engine::Ref<Tween> second = Played();
  EXPECT_NE(first, second);
  Frames(1, kQuarter);
  EXPECT_FALSE(first);
  ASSERT_TRUE(second);
  EXPECT_EQ(Tween::GetAnimtions(object).size(), 1u);
  Frames(1, kQuarter);
  // Two steps of 0.25 s make 0.5 s, so the frame that removed the first tween already counted for
  // the second.
  EXPECT_EQ(second->currentTime(), 0.5f) << "the second ran from the frame it was made in";
}

TEST_F(TweenPlayerTest, EventsOfOneTimeShareAnEntryAndPresetEventsReachTheirHandlers) {
  std::vector<std::string> fired;
  player->AddEvent(0.5f, [&] { fired.push_back("a"); });
  player->AddEvent(0.5f, [&] { fired.push_back("b"); });
  EXPECT_EQ(player->eventCount(), 1);

  TweenDataObject* preset = Preset(1);
  auto sender = std::make_shared<TweenEventSender>();
  sender->_time = 0.25f;
  sender->_eventName = "hit";
  preset->tweenData._events.push_back(sender);
  preset->tweenData._events.push_back(std::make_shared<TweenEventSender>(TweenEventSender{0.25f, "unheard"}));
  player->_tweenInheritedData = preset;
  player->Play();
  // Handlers added after Play count; a second one for a name is refused.
  EXPECT_TRUE(player->AddEventListener("hit", [&](TweenEventSender s) { fired.push_back(s.eventName()); }));
  EXPECT_FALSE(player->AddEventListener("hit", [&](TweenEventSender) { fired.push_back("second handler"); }));
  Frames(6, kQuarter);
  // The preset's event at 0.25 s comes first, then both callbacks at 0.5 s in the order they were
  // added. The unheard event has no handler and passes without effect.
  EXPECT_THAT(fired, ElementsAre("hit", "a", "b"));
}

TEST_F(TweenPlayerTest, AutoPlayAndTheDisableRule) {
  engine::GameObject* go = engine().CreateGameObject("Auto");
  go->SetActive(false);
  auto* autoPlayer = go->AddComponent<TweenPlayer>();
  // The flags are set while the object is inactive, so they are in place when activation enables
  // the component.
  autoPlayer->_autoPlay = true;
  autoPlayer->_destroyWhenDisable = true;
  go->SetActive(true);
  Frames(1, kQuarter);
  ASSERT_NE(autoPlayer->tween(), nullptr);
  go->SetActive(false);
  Frames(1, kQuarter);
  EXPECT_EQ(autoPlayer->tween(), nullptr);
}

class TweenPlayerNewTest : public TweenPlayerTest {
 protected:
  // The base constructor has already made the object, so this component sits beside a TweenPlayer
  // that these tests leave idle.
  TweenPlayerNewTest() { players = object->AddComponent<TweenPlayerNew>(); }
  TweenPlayerNew* players;
};

TEST_F(TweenPlayerNewTest, EntriesWithoutATargetPlayOnTheComponentsObject) {
  std::vector<std::string> trace;
  auto& entry = players->Add("Pop");
  entry._actions.push_back(StoredAction("UAnimation.MoveTo, Quorvan", "To", "[3, 0, 0]"));
  entry._startEvent.AddListener([&] { trace.push_back("start event"); });
  entry._completeEvent.AddListener([&] { trace.push_back("complete event"); });
  players->SetStartCallBack("Pop", [&] { trace.push_back("start"); });
  players->Play("Pop");
  ASSERT_NE(entry.tween(), nullptr);
  EXPECT_EQ(entry.tween()->gameObject(), object);
  // Set after Play: still counts, read when the run ends.
  players->SetCompleteCallBack(0, [&] { trace.push_back("complete"); });
  Frames(5, kQuarter);
  // For both start and end, the entry's event is raised before the callback.
  EXPECT_THAT(trace, ElementsAre("start event", "start", "complete event", "complete"));
  EXPECT_VEC3_NEAR(object->transform()->localPosition, 3, 0, 0);

  // Unknown names and indices do nothing.
  players->Play("Nobody");
  players->Play(7);
  players->Stop(-1);
  players->SetCompleteCallBack("Nobody", [] {});
  EXPECT_EQ(players->GetTweenPlayerInternal(3), nullptr);
  EXPECT_EQ(players->GetTweenPlayerInternalByName("Pop"), &entry);
}

TEST_F(TweenPlayerNewTest, ATimeScaleOfZeroBecomesOneAndRetimesTheRunningTween) {
  auto& entry = players->Add("Slow");
  entry._duration = 4;
  entry._tweenInheritedData = Preset(4, 0, 0.5f);
  entry.PlayInverse();
  ASSERT_EQ(entry.tween()->timeScale(), -1.0f);
  // Zero is stored as 1, and 1 x 0.5 = 0.5 replaces the inverse run's -1, which had left the
  // preset's scale out. The next call gives 3 x 0.5 = 1.5.
  players->SetTimeScale(0);
  EXPECT_EQ(entry.timeScale(), 1.0f);
  EXPECT_EQ(entry.tween()->timeScale(), 0.5f) << "forwards at 1 x the preset's scale";
  players->SetTimeScale(3);
  EXPECT_EQ(entry.tween()->timeScale(), 1.5f);
  players->StopAll();
  EXPECT_EQ(entry.tween(), nullptr);
}

TEST_F(TweenPlayerNewTest, DestroyingTheComponentDropsItsEntriesCallbacks) {
  auto& entry = players->Add("Gone");
  int completions = 0;
  entry.SetTweenCompleteCallBack([&] { ++completions; });
  // The tween runs on an object that outlives the component, so the callback must be dropped with
  // the component, or it could still run after its entry is gone.
  entry._target = engine().CreateGameObject("Elsewhere");
  players->Play(0);
  engine().DestroyImmediate(players);
  Frames(6, kQuarter);
  EXPECT_EQ(completions, 0);
}

}  // namespace
}  // namespace animtest
