/*
 * Checks a component that decides once, when its object first runs, whether that object stays
 * active. Outcome builds an inactive object, configures the component, listens to both of its
 * events and then activates it, returning the name of the event that fired. The conditions are a
 * release flag, the stored language, the application identifier, a stored key and value, and a
 * server time; one that holds is enough.
 */
#include "ui/widgets/ui_active_swither.h"

#include <functional>
#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "services/database/game_local_db.h"
#include "services/time/u_game_time.h"
#include "support/engine_test.h"

namespace {

using qv::UIActiveSwither;

class UIActiveSwitherTest : public qvtest::EngineTest {
 protected:
  // The outcome of a switcher configured by `setUp`, decided when its object first runs.
  std::string Outcome(const std::function<void(UIActiveSwither&)>& setUp) {
    engine::GameObject* go = engine::GameObject::Create("edition only");
    // Kept inactive until the settings and listeners are in place, since the decision falls on
    // activation.
    go->SetActive(false);
    auto* sw = go->AddComponent<UIActiveSwither>();
    setUp(*sw);
    std::string fired;
    sw->_activeEvent.AddListener([&] { fired += "active"; });
    sw->_inActiveEvent.AddListener([&] { fired += "inactive"; });
    go->SetActive(true);
    // The object must end up in the state that the event announced. Both events firing would also
    // show, as a joined string.
    EXPECT_EQ(go->activeSelf(), fired == "active");
    return fired;
  }
};

TEST_F(UIActiveSwitherTest, NoConditionIsInactive) {
  EXPECT_EQ(Outcome([](UIActiveSwither&) {}), "inactive");
}

TEST_F(UIActiveSwitherTest, TheReleaseSwitchWinsOverEverything) {
  EXPECT_EQ(Outcome([](UIActiveSwither& s) {
              s.isUIReleaseActive = true;
              s._targetTime = -1;  // long past
            }),
            "active");
}

TEST_F(UIActiveSwitherTest, ChineseEditionsByTheStoredLanguage) {
  // The language is stored as text but compared with a number.
  qv::GameLocalDB::INSTANCE()->SetValue("Language", "2");
  EXPECT_EQ(Outcome([](UIActiveSwither& s) { s.targetActiveLanguage = 2; }), "active");
  qv::GameLocalDB::INSTANCE()->SetValue("Language", "1");
  EXPECT_EQ(Outcome([](UIActiveSwither& s) { s.targetActiveLanguage = 2; }), "inactive");
}

TEST_F(UIActiveSwitherTest, PackagesByPartOfTheApplicationIdentifier) {
  engine().mutable_app().identifier = "com.quorvan.client.beta";
  // One entry found anywhere in the identifier is enough; "gamma" does not match but "beta" does.
  EXPECT_EQ(Outcome([](UIActiveSwither& s) { s._targetActivePackageList = {"gamma", "beta"}; }), "active");
  EXPECT_EQ(Outcome([](UIActiveSwither& s) { s._targetActivePackageList = {"gamma"}; }), "inactive");
}

TEST_F(UIActiveSwitherTest, StoredValuesAndServerTimes) {
  qv::GameLocalDB::INSTANCE()->SetValue("tutorial", "1");
  qv::UGameTime::INSTANCE().InitServerTime(50);
  struct Case {
    std::string keyValue;
    int64_t time;
    std::string outcome;
  };
  // The server time is 50. A positive time holds once it is reached (40 yes, 150 no), a negative
  // one until its absolute value is reached (-100 yes, -40 no), and 0 sets no time condition.
  const std::vector<Case> cases = {
      {"tutorial|1", 0, "active"},    {"tutorial|0", 0, "inactive"}, {"tutorial|0", -100, "active"},
      {"missing|1", 150, "inactive"}, {"missing|1", 40, "active"},   {"tutorial", 0, "inactive"},  // no "|": unset
      {"tutorial", -100, "active"},   {"", -40, "inactive"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Outcome([&](UIActiveSwither& s) {
                s._targetLocalDBKV = c.keyValue;
                s._targetTime = c.time;
              }),
              c.outcome)
        << c.keyValue << " " << c.time;
  }
}

}  // namespace
