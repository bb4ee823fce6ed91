/*
 * Covers two helpers that work on transforms. The first part builds a template whose child names
 * encode a cell number and parameters, and checks the renamed children and the cells read from
 * them. The second part moves an object between two points on the game clock, stepping frames of
 * chosen length and counting end reports through onMoveEnd. Times given to ExecMove are
 * milliseconds, while Frames takes seconds.
 */
#include "designer/move_excuter.h"
#include "designer/ur_map_template.h"

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "support/engine_test.h"

namespace {

using engine::Vector3;
using qv::MoveExcuter;
using qv::URMapTemplate;

class MapHelpersTest : public qvtest::EngineTest {
 protected:
  URMapTemplate* Template(const std::vector<std::string>& children) {
    engine::GameObject* root = engine::GameObject::Create("template");
    // The root stays inactive until its children and the component are in place. No frame runs
    // before the return, so the tests rely on the names having been read by the end of
    // SetActive(true).
    root->SetActive(false);
    for (const std::string& name : children) engine::GameObject::Create(name, root->transform());
    auto* map = root->AddComponent<URMapTemplate>();
    root->SetActive(true);
    return map;
  }
  static std::string Params(const URMapTemplate& map, int index) {
    std::string out;
    // Stops at the first empty parameter, since an index past the end also reads as empty. An
    // empty parameter in the middle would hide those after it.
    for (int p = 0; !map.GetGridParam(index, p).empty(); ++p) out += (p ? "," : "") + map.GetGridParam(index, p);
    return out;
  }
  static std::string Names(const URMapTemplate& map) {
    std::string out;
    const engine::Transform* root = map.transform();
    for (int i = 0; i < root->childCount(); ++i) out += (i ? " " : "") + root->GetChild(i)->gameObject()->name();
    return out;
  }
};

TEST_F(MapHelpersTest, ChildNamesBecomeNumberedCellsWithParameters) {
  struct Case {
    std::vector<std::string> children;
    const char* names;                // the children's names afterwards
    std::vector<std::string> params;  // cell by cell; "-" for a cell no child claimed
  };
  // Names split at underscores into a prefix, a cell number counted from 1, and parameters.
  // "tile_2_12_4_door" becomes grid_2 and fills index 1 with 12, 4 and door. There are as many
  // cells as children, so "tile_9_a" among three children is out of range and keeps its name, as
  // does "tree_1", which has no third part. A cell that nobody claims still counts but has no grid
  // and no parameters.
  const Case cases[] = {
      {{"tile_2_12_4_door", "tile_1_0_0", "deco_3_x"}, "grid_2 grid_1 grid_3", {"0,0", "12,4,door", "x"}},
      {{"tree", "tree_1", "tile_9_a"}, "tree tree_1 tile_9_a", {"-", "-", "-"}},
      // A second part that is no number is no cell, and the cells after it are still read.
      {{"tile_x_1", "tile_2_b", "tile_1_a"}, "tile_x_1 grid_2 grid_1", {"a", "b", "-"}},
      // Every "a_1_" is taken out of the name, not just the first.
      {{"a_1_a_1_x"}, "grid_1", {"x"}},
      // Two children claiming a cell: the later one holds it.
      {{"t_1_first", "t_1_second"}, "grid_1 grid_1", {"second", "-"}},
      {{"t_0_zero", "t_-1_neg"}, "t_0_zero t_-1_neg", {"-", "-"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.names);
    URMapTemplate* map = Template(c.children);
    EXPECT_EQ(map->gameObject()->name(), "map");
    EXPECT_EQ(Names(*map), c.names);
    ASSERT_EQ(map->GetGridCount(), static_cast<int>(c.params.size()));
    for (int i = 0; i < map->GetGridCount(); ++i) {
      SCOPED_TRACE(i);
      const bool claimed = c.params[static_cast<size_t>(i)] != "-";
      EXPECT_EQ(map->GetGrid(i) != nullptr, claimed);
      EXPECT_EQ(Params(*map, i), claimed ? c.params[static_cast<size_t>(i)] : "");
    }
    EXPECT_EQ(map->GetGrid(-1), nullptr);
    EXPECT_EQ(map->GetGrid(map->GetGridCount()), nullptr);
    engine::DestroyImmediate(map->gameObject());
  }
  // Index 1 is cell 2, whose parameters are 12, 4 and door at positions 0 to 2. Any index outside
  // the cells or parameters reads as an empty string.
  URMapTemplate* map = Template({"tile_2_12_4_door", "tile_1_0_0"});
  EXPECT_EQ(map->GetGridParam(1, 2), "door");
  EXPECT_EQ(map->GetGridParam(1, 3), "");
  EXPECT_EQ(map->GetGridParam(1, -1), "");
  EXPECT_EQ(map->GetGridParam(5, 0), "");
}

class MoveExcuterTest : public qvtest::EngineTest {
 protected:
  MoveExcuterTest() {
    // The members below are initialized before this body runs, so mover already exists here.
    mover->onMoveEnd = [this] { ++ends; };
  }
  engine::GameObject* go = engine::GameObject::Create("piece");
  // Must stay declared after go, because members are initialized in order of declaration and this
  // one uses go.
  MoveExcuter* mover = go->AddComponent<MoveExcuter>();
  int ends = 0;
};

TEST_F(MoveExcuterTest, MovesInAStraightLineOverItsTimeAndReportsTheEndOnce) {
  mover->ExecMove({0, 0, 5}, {100, 50, 9}, 500);
  EXPECT_TRUE(mover->IsMoving());
  // 250 of 500 ms is halfway: x is 50 and y is 25. Only x and y are interpolated; z jumps to 9
  // when the move ends.
  Frames(1, 0.25);
  EXPECT_EQ(go->transform()->localPosition, (Vector3{50, 25, 5})) << "z stays at the start's";
  Frames(1, 0.25);
  EXPECT_EQ(go->transform()->localPosition, (Vector3{100, 50, 9}));
  EXPECT_EQ(ends, 1);
  EXPECT_FALSE(mover->IsMoving());
  Frames(3, 0.25);
  EXPECT_EQ(ends, 1);

  mover->ExecMove({0, 0, 0}, {10, 0, 0}, 0);
  EXPECT_EQ(go->transform()->localPosition, (Vector3{10, 0, 0})) << "no time: at the end at once";
  EXPECT_EQ(ends, 2);
}

TEST_F(MoveExcuterTest, TheSpeedFactorIsReadWhenAMoveStarts) {
  mover->set_MoveSpeedScale(2);
  mover->ExecMove({0, 0, 0}, {100, 0, 0}, 500);
  // The running move keeps the factor 2 it started with: 500 ms shrink to 250, so 125 ms bring it
  // to 50.
  mover->set_MoveSpeedScale(1);
  Frames(1, 0.125);
  EXPECT_EQ(go->transform()->localPosition.x, 50);
  Frames(1, 0.125);
  EXPECT_EQ(ends, 1) << "twice as fast";

  mover->set_MoveSpeedScale(0);
  mover->ExecMove({1, 1, 0}, {100, 0, 0}, 500);
  Frames(100, 0.5);
  EXPECT_TRUE(mover->IsMoving()) << "a factor of 0 never ends";
  EXPECT_EQ(go->transform()->localPosition, (Vector3{1, 1, 0}));
}

TEST_F(MoveExcuterTest, ANewMoveReportsTheOldOneEndedAndTheFollowerKeepsItsOffset) {
  engine::GameObject* follower = engine::GameObject::Create("shadow");
  follower->transform()->localPosition = {10, 0, 3};
  mover->ExecMove({0, 0, 0}, {100, 0, 0}, 1000, follower->transform());
  Frames(1, 0.5);
  // The follower started 10 to the right and stays there: 50 + 10 = 60. Its own z of 3 is not
  // kept.
  EXPECT_EQ(follower->transform()->localPosition, (Vector3{60, 0, 0}));
  std::vector<float> startsAt;
  mover->onMoveEnd = [&] {
    ++ends;
    startsAt.push_back(go->transform()->localPosition.x);
  };
  mover->ExecMove({-5, 0, 0}, {5, 0, 0}, 100);
  EXPECT_EQ(ends, 1) << "the interrupted move counts as ended";
  // The end is reported before the object is put at the new start, so the callback still sees the
  // old move at 50 and not at -5.
  EXPECT_EQ(startsAt, std::vector<float>{50});
  EXPECT_EQ(go->transform()->localPosition.x, -5) << "the new move starts at its own start";
  Frames(1, 0.2);
  EXPECT_EQ(ends, 2);
}

TEST_F(MoveExcuterTest, TheMoveClockCountsInSixtyFourBits) {
  // 3,000,000 seconds are 3,000,000,000 ms, above the 32-bit limit of 2,147,483,647.
  Frames(1, 3.0e6);  // about 35 days of game time: more milliseconds than an int holds
  mover->ExecMove({0, 0, 0}, {100, 0, 0}, 1000);
  Frames(1, 0.5);
  EXPECT_NEAR(go->transform()->localPosition.x, 50, 0.01);
}

}  // namespace
