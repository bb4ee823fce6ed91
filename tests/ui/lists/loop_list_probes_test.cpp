// The loop list's timing probes: recorded only for a list whose object carries an open timing
// switch, nested as the list's work is, and never closing a probe the caller has open.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "services/perf/game_perf.h"
#include "services/perf/game_perf_switcher.h"
#include "tests/ui/lists/loop_list_test.h"

namespace looplisttest {
namespace {

using qv::GamePerf;

class LoopListProbesTest : public LoopListTest {
 protected:
  static std::set<std::string> RealKeys() {
    std::set<std::string> keys;
    for (const GamePerf::GamePerfStat& s : GamePerf::GetPerfList("LL_")) keys.insert(s.realKey);
    return keys;
  }
};

TEST_F(LoopListProbesTest, AListWithAnOpenSwitcherTimesItsInitMovesRefreshesAndTopToBottomPasses) {
  Build(LoopListArrangeType::TopToBottom);
  auto* switcher = list_->gameObject()->AddComponent<qv::GamePerfSwitcher>();
  switcher->isSingle = false;
  Init(100);
  list_->MoveToItemIndex(40, 0);
  list_->RefreshAllItems();
  const std::set<std::string> keys = RealKeys();
  for (const char* key :
       {"LL_InitListView", "LL_InitListView_LL_InitListView_Pool", "LL_InitListView_LL_SetListItemCount", "LL_Move",
        "LL_Move_LL_Move_Stop", "LL_Move_LL_Move_UpdateContent", "LL_Move_LL_Move_UpdateListView",
        "LL_Move_LL_Move_UpdateListView_LL_UpdateList_1", "LL_Move_LL_Move_UpdateListView_LL_UpdateList_2",
        "LL_Move_LL_Move_Adjust", "LL_RefreshAllItems"})
    EXPECT_TRUE(keys.contains(key)) << key;
}

// A probe that does not open (no switcher, a closed one, another arrangement) must not close the
// caller's: the list's work ends with the caller's probe still the innermost.
TEST_F(LoopListProbesTest, AListThatDoesNotTimeLeavesTheCallersProbeOpen) {
  struct Case {
    const char* name;
    LoopListArrangeType arrange;
    bool switcher, open;
  };
  for (const Case& c : {Case{"no switcher", LoopListArrangeType::TopToBottom, false, false},
                        Case{"closed switcher", LoopListArrangeType::TopToBottom, true, false}}) {
    SCOPED_TRACE(c.name);
    GamePerf::Clear();
    Build(c.arrange);
    if (c.switcher) list_->gameObject()->AddComponent<qv::GamePerfSwitcher>()->isOpen = c.open;
    ASSERT_TRUE(GamePerf::Begin("Caller"));
    Init(100);
    list_->MoveToItemIndex(40, 0);
    list_->RefreshAllItems();
    ASSERT_TRUE(GamePerf::Begin("After"));
    GamePerf::End();
    GamePerf::End();
    EXPECT_TRUE(RealKeys().empty());
    bool nested = false;
    for (const GamePerf::GamePerfStat& s : GamePerf::GetPerfList("After")) nested = s.realKey == "Caller_After";
    EXPECT_TRUE(nested) << "the caller's probe was closed by the list";
  }
  // Other arrangements time their moves but not their passes.
  GamePerf::Clear();
  Build(LoopListArrangeType::LeftToRight);
  list_->gameObject()->AddComponent<qv::GamePerfSwitcher>()->isSingle = false;
  Init(100);
  list_->MoveToItemIndex(40, 0);
  EXPECT_TRUE(RealKeys().contains("LL_Move"));
  for (const std::string& key : RealKeys()) EXPECT_EQ(key.find("LL_UpdateList"), std::string::npos) << key;
}

}  // namespace
}  // namespace looplisttest
