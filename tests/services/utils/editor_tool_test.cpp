/*
 * Checks editor helpers on small object trees: a depth-first walk over descendants, the
 * slash-joined path of a node, and a component that takes its object away while the game runs.
 * Each test builds its own tree through the fixture's engine. The last test also turns on the
 * GameRunning flag of the current game state, so the order of flag changes and AddComponent calls
 * matters there.
 */
#include "services/utils/editor_tool.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/engine.h"
#include "services/game_state/game_state.h"
#include "services/utils/editor_only.h"
#include "support/engine_test.h"

namespace {

using engine::GameObject;
using qv::EditorTool;

using EditorToolTest = qvtest::EngineTest;

TEST_F(EditorToolTest, TraversesDepthFirstParentsFirst) {
  GameObject* root = engine().CreateGameObject("root");
  GameObject* a = engine().CreateGameObject("a", root->transform());
  engine().CreateGameObject("a1", a->transform());
  engine().CreateGameObject("a2", a->transform());
  engine().CreateGameObject("b", root->transform());
  std::vector<std::string> seen;
  // The starting transform is not reported itself: the list opens with a, then a's children, then
  // the sibling b.
  EditorTool::TraverseAllChild(root->transform(),
                               [&](engine::Transform* t) { seen.push_back(t->gameObject()->name()); });
  EXPECT_EQ(seen, (std::vector<std::string>{"a", "a1", "a2", "b"}));
}

TEST_F(EditorToolTest, NodePathsLeaveTheRootOut) {
  GameObject* canvas = engine().CreateGameObject("Canvas");
  GameObject* panel = engine().CreateGameObject("Panel", canvas->transform());
  GameObject* button = engine().CreateGameObject("Button", panel->transform());
  EXPECT_EQ(EditorTool::BuildNodePath(button->transform()), "Panel/Button");
  EXPECT_EQ(EditorTool::BuildNodePath(panel->transform(), true), "Panel");
  EXPECT_EQ(EditorTool::BuildNodePath(canvas->transform()), "");
  EXPECT_EQ(EditorTool::BuildNodePath(nullptr), "");
}

TEST_F(EditorToolTest, EditorOnlyObjectsGoOnceTheGameRuns) {
  engine::Ref<GameObject> before = engine().CreateGameObject("before");
  before->AddComponent<qv::EditorOnly>();
  // The flag is up just while the second component is added and down again before the frame runs,
  // so its value at that moment decides. A Ref reads false once its object is destroyed.
  qv::GameState::Current().GameRunning = true;
  engine::Ref<GameObject> during = engine().CreateGameObject("during");
  during->AddComponent<qv::EditorOnly>();
  qv::GameState::Current().GameRunning = false;
  Frames(1);
  EXPECT_TRUE(before);
  EXPECT_FALSE(during);
}

}  // namespace
