/*
 * Checks the event classes that designers fill with data: an `Actor` with its actions, and groups
 * of events keyed by name or by enumeration. Persisted calls name a target, a method and
 * parameters as text; here they all lead to a `Notebook` or back to the actor, so the notes show
 * which calls ran and in what order. Listeners added from code are counted separately. The last
 * test builds the same structure from a scene document instead of from code.
 */
#include "designer/designer_events.h"
#include "designer/actor.h"

#include <string>
#include <vector>

#include "designer/register_types.h"
#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "support/engine_test.h"

namespace {

using qv::Action;
using qv::UDesign::Actor;
using qv::UDesign::EnumableEngineEvents;
using qv::UDesign::EventGroup;
using qv::UDesign::FuncParamPersistent;
using qv::UDesign::FunctionPersistent;

enum class Weather { Sun, Rain };
// Supplies the text for a value, which the missing-event message shows as "Sun".
const char* NameOf(Weather w) { return w == Weather::Sun ? "Sun" : "Rain"; }

// Notes what it is called with: the target of the tests' persisted calls.
class Notebook : public engine::Behaviour {
 public:
  // Reached through the type registry by the name "Note", not called directly by the tests.
  void Note(std::string text) { notes.push_back(text); }
  std::vector<std::string> notes;
};

class DesignerEventsTest : public qvtest::EngineTest {
 protected:
  DesignerEventsTest() {
    // Persisted calls carry only a method name, so the class and its method must be registered
    // before any call runs. The same registration lets a scene document create the component.
    engine::TypeRegistry::Register<Notebook>("Notebook").Method("Note", &Notebook::Note);
    qv::RegisterDesignerTypes();
    // Status actions A and B with enter and leave events, and an event action E.
    for (const char* id : {"A", "B"}) {
      // Each status action gets three separate notes, so a test can tell entering, leaving and the
      // action's own calls apart.
      Actor::ActionEntry& e = actor->_actions.emplace_back(id, Actor::ActionType::Status);
      Add(e.persistentCalls(), std::string(id) + " calls");
      Add(e.EnsureEvent(Actor::ActionEventType::OnActive).persistentCalls(), std::string(id) + " enter");
      Add(e.EnsureEvent(Actor::ActionEventType::OnDeactive).persistentCalls(), std::string(id) + " leave");
    }
    Add(actor->_actions.emplace_back("E", Actor::ActionType::Event).persistentCalls(), "E calls");
    // An action without events shows that a change of status does not depend on there being
    // anything to call.
    actor->_actions.emplace_back("C", Actor::ActionType::Status);  // no events at all
  }
  // Appends the persisted call Notebook.Note(text).
  void Add(qv::UDesign::FunctionGroupPersistent& group, const std::string& text) {
    FunctionPersistent f;
    // The call takes the shared `book` as its target, so notes from all actions land in one list
    // in the order they run.
    f._target = book;
    f._funcName = "Note";
    FuncParamPersistent p;
    p._typename = "string, base";
    // The text is stored as it is, without JSON quotes, even though the field is named `_json`.
    p._json = text;
    // The parameter is filled in by code here, so the step that normally follows deserialization
    // has to be called by hand to turn the type name and text into a usable value.
    p.OnAfterDeserialize();
    f._paramsPersistent.push_back(p);
    group.Add(std::move(f));
  }
  std::string Notes() {
    std::string out;
    for (const std::string& n : book->notes) out += (out.empty() ? "" : ", ") + n;
    // Emptying the notes lets each step of a test see only what it caused itself.
    book->notes.clear();
    return out;
  }

  // These initializers run in this order before the constructor's body, which already uses `book`
  // and `actor`.
  engine::GameObject* go = engine::GameObject::Create("hero");
  Notebook* book = go->AddComponent<Notebook>();
  Actor* actor = go->AddComponent<Actor>();
};

TEST_F(DesignerEventsTest, StatusActionsLeaveTheOldStatusAndEnterTheNew) {
  struct Step {
    const char* act;
    const char* notes;
    const char* status;
  };
  // The steps build on each other, because each starts from the status the previous one left.
  // Acting B while in B still leaves and re-enters it. C has no events, so only B's leave calls
  // run, yet C becomes the status; an unknown action changes nothing.
  const Step steps[] = {
      {"A", "A enter, A calls", "A"},                                  // the first status: nothing to leave
      {"B", "A leave, B enter, B calls", "B"}, {"E", "E calls", "B"},  // an event action leaves the status alone
      {"B", "B leave, B enter, B calls", "B"}, {"C", "B leave", "C"}, {"missing", "", "C"},
  };
  for (const Step& s : steps) {
    SCOPED_TRACE(s.act);
    actor->Act(s.act);
    EXPECT_EQ(Notes(), s.notes);
    EXPECT_EQ(actor->actionID(), s.status);
  }
  EXPECT_TRUE(log_.Contains("Unknow actionID:missing"));
}

TEST_F(DesignerEventsTest, ListenersRunAfterThePersistedCallsAndMissingOnesAreLogged) {
  int entered = 0;
  int acted = 0;
  // The actions are kept in variables because removal has to be given the same action that was
  // added.
  Action enter = [&] { ++entered; };
  Action act = [&] { ++acted; };
  actor->AddListener("A", Actor::ActionEventType::OnActive, enter);
  actor->AddActionListener("A", act);
  actor->Act("A");
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(acted, 1);
  actor->RemoveListener("A", Actor::ActionEventType::OnActive, enter);
  actor->RemoveActionListener("A", act);
  // This action does the same nothing as no action at all, but it was not added, so removing it
  // must find no match and do no harm.
  actor->RemoveActionListener("A", Action([] {}));  // never added: nothing changes
  actor->Act("A");
  EXPECT_EQ(entered, 1);
  EXPECT_EQ(acted, 1);

  // C exists but has no leave event, so the message names both the action and the event type; for
  // an unknown action it gives just the id.
  actor->RemoveListener("C", Actor::ActionEventType::OnDeactive, enter);
  EXPECT_TRUE(log_.Contains("Can not find action, id = C, type = OnDeactive"));
  // Looking up the event in order to remove a listener must not create it as a side effect, which
  // `EnsureEvent` would do.
  EXPECT_EQ(actor->FindActionEntry("C")->GetEvent(Actor::ActionEventType::OnDeactive), nullptr) << "nothing created";
  actor->AddListener("nope", Actor::ActionEventType::OnActive, enter);
  EXPECT_TRUE(log_.Contains("Can not find action by id = nope"));
  actor->AddActionListener("nope", act);
  EXPECT_TRUE(log_.Contains("Can not find action by id = nope (on \"hero\")"));
  EXPECT_FALSE(actor->ContainsAction("nope"));
}

TEST_F(DesignerEventsTest, AnActorActingItselfFromItsCallsIsBounded) {
  // A's calls act A again: without a bound this never ends.
  FunctionPersistent again;
  again._target = actor;
  again._funcName = "Act";
  FuncParamPersistent id;
  id._typename = "string, base";
  id._json = "A";
  id.OnAfterDeserialize();
  again._paramsPersistent.push_back(id);
  // Appended after the note that A already has, so each nested pass writes its notes before acting
  // A again.
  actor->FindActionEntry("A")->persistentCalls().Add(again);
  actor->Act("A");
  EXPECT_TRUE(log_.Contains("nested too deep"));
  EXPECT_EQ(actor->actionID(), "A");
  // A second act works only if the nesting count was wound back after the limit was hit; a count
  // left at its limit would refuse this one.
  actor->Act("B");
  EXPECT_EQ(actor->actionID(), "B") << "the actor works on afterwards";
}

TEST_F(DesignerEventsTest, NamedAndEnumerationKeyedEventsFireTheirFirstEntry) {
  EventGroup group;
  int first = 0;
  int second = 0;
  group.EnsureEntry("open").onCall = [&] { ++first; };
  // Added to the list directly, because `EnsureEntry` returns the existing "open" and could not
  // make a duplicate.
  group._eventList.emplace_back("open").onCall = [&] { ++second; };
  Add(group.FindEntry("open")->persistentCalls(), "opened");
  group.InvokeEvent("open");
  group.InvokeEvent("close");
  EXPECT_EQ(first, 1);
  EXPECT_EQ(second, 0) << "only the first entry of a name fires";
  EXPECT_EQ(Notes(), "opened") << "persisted calls first";
  // The addresses are compared to show that an existing entry is returned and not a copy or a new
  // one; the count stays at 2.
  EXPECT_EQ(&group.EnsureEntry("open"), group.FindEntry("open"));
  EXPECT_EQ(group.Count(), 2);
  EXPECT_FALSE(group.Contains("close"));
  log_.Clear();
  group.InvokeEvent("close");
  // Every line contains the empty string, so this counts all lines logged since the clear.
  EXPECT_EQ(log_.Count(""), 0) << "a name no entry has logs nothing";

  EnumableEngineEvents<Weather> weather("Weather");
  Add(weather.EnsureEntry(Weather::Rain).evt(), "rain");
  weather.InvokeEvent(Weather::Rain);
  EXPECT_EQ(Notes(), "rain");
  // Unlike the group keyed by name, a missing enumeration value is logged, and firing it adds no
  // entry: the count stays at 1.
  weather.InvokeEvent(Weather::Sun);
  EXPECT_TRUE(log_.Contains("Can not find event by type = Sun"));
  EXPECT_EQ(weather.eventCount(), 1);
  EXPECT_EQ(weather.enumType(), "Weather");
}

TEST_F(DesignerEventsTest, ActorsComeFromDocuments) {
  // The numbers follow the enumerations: `_type` 0 is a status action and 1 an event action, and
  // `_eventType` 0 is the call on entering. Targets name an object id and a component, here one on
  // the same object as the actor.
  const char* scene = R"({"objects": [
    {"id": "n", "name": "notes", "components": [{"type": "Notebook"}, {"type": "UDesign.Actor", "fields": {"_actions": [
      {"_actionID": "Idle", "_type": 0, "_events": [{"_eventType": 0, "_persistentCalls": [
        {"_target": {"ref": "n", "component": "Notebook"}, "_funcName": "Note",
         "_paramsPersistent": [{"_typename": "string, base", "_json": "idle entered"}]}]}]},
      {"_actionID": "Wave", "_type": 1, "_persistentCalls": [
        {"_target": {"ref": "n", "component": "Notebook"}, "_funcName": "Note",
         "_paramsPersistent": [{"_typename": "string, base", "_json": "waved"}]}]}]}}]}]})";
  // The scene name is made known to the engine first; the content itself comes from the JSON in
  // the next call.
  engine().SetBuildScenes({{"Designed", ""}});
  engine().LoadSceneFromJson("Designed", scene, engine::LoadSceneMode::Additive);
  Frames(1);
  engine::GameObject* notes = engine().FindByName("notes");
  auto* designed = notes->GetComponent<Actor>();
  designed->Act("Idle");
  designed->Act("Wave");
  EXPECT_EQ(notes->GetComponent<Notebook>()->notes, (std::vector<std::string>{"idle entered", "waved"}));
  // Wave is an event action, so Idle remains the status after it has run.
  EXPECT_EQ(designed->actionID(), "Idle");
}

}  // namespace
