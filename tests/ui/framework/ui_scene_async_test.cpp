// Asynchronous page shows: the scene's chain of requests, a page that fails to load in its
// middle, shows that a newer request supersedes, units destroyed while their show waits, and
// asynchronous loads without a loader or of one path at once.
#include "ui/framework/ui_scene.h"

#include <gtest/gtest.h>

#include <any>
#include <memory>
#include <string>
#include <vector>

#include "ui/framework/ui_action_op.h"
#include "ui/framework/ui_assembly_cache.h"
#include "ui_fixture.h"

namespace {

using qv::AsyncAction;
using qv::UIPageShowType;

class UISceneAsyncTest : public uitest::UIFixture {
 protected:
  // The frame lets the scene start and show its default page, which is why the expected stacks
  // begin with "A".
  UISceneAsyncTest() { Frames(1); }

  // The pointer form of any_cast gives null for an empty value or another type where the reference
  // form would throw. A null result therefore means either no page value or a stored null page.
  static qv::UIPage* PageOf(const std::shared_ptr<AsyncAction>& request) {
    const auto* page = std::any_cast<qv::UIPage*>(&request->value());
    return page != nullptr ? *page : nullptr;
  }
};

// Four shows are queued at once and their loads are completed one by one. At each stage exactly
// one load is pending, so a request starts only when the one before it has ended, whether that
// went well or not.
TEST_F(UISceneAsyncTest, AChainGoesOnPastAPageThatFailsToLoad) {
  auto first = scene_->ShowPageAsync("B", UIPageShowType::Single);
  auto failing = scene_->ShowPageAsync("C", UIPageShowType::Single);
  auto notPage = scene_->ShowPageAsync("Plain", UIPageShowType::Single);
  auto last = scene_->ShowPageAsync("D", UIPageShowType::Single);
  ASSERT_EQ(pending_.size(), 1u) << "the later shows wait for the first";
  CompleteNextLoad();
  // The frames give the scene time to finish this show and to ask the loader for the next page.
  Frames(3);
  ASSERT_TRUE(first->completed());
  EXPECT_EQ(PageOf(first), scene_->GetPage("B"));
  ASSERT_EQ(pending_.size(), 1u);
  // The operation completes without a value. The request still completes, with a null page, so its
  // caller is not left waiting.
  CompleteNextLoad(false);  // C fails
  Frames(3);
  ASSERT_TRUE(failing->completed());
  EXPECT_EQ(PageOf(failing), nullptr);
  EXPECT_TRUE(log_.Contains("Load Page failed:C"));
  ASSERT_EQ(pending_.size(), 1u);
  CompleteNextLoad();  // a unit that is no page
  Frames(3);
  ASSERT_TRUE(notPage->completed());
  EXPECT_EQ(PageOf(notPage), nullptr);
  EXPECT_TRUE(log_.Contains("Load Page failed:Plain"));
  ASSERT_EQ(pending_.size(), 1u);
  CompleteNextLoad();
  Frames(3);
  ASSERT_TRUE(last->completed());
  // C and Plain leave no entry behind, so D sits directly on B.
  EXPECT_EQ(scene_->StackUrls(0), (std::vector<std::string>{"A", "B", "D"}));
  EXPECT_TRUE(Shown("D"));
}

TEST_F(UISceneAsyncTest, ASupersededShowCompletesItsRequest) {
  // Loaded ahead through the synchronous loader, so the hook can be installed before the show and
  // the show has no load to wait for.
  qv::UIPage* b = dynamic_cast<qv::UIPage*>(scene_->LoadPage("B"));
  std::shared_ptr<qv::UIActionOp> held;
  b->onPreShow = [&held](std::shared_ptr<qv::UIActionOp> op) {
    // Only the first operation is held. Without the check on held, the newer show of B could be
    // stopped by the same hook.
    if (op != nullptr && held == nullptr) {
      op->Wait();
      held = op;
    }
  };
  int cancels = 0;
  auto waiting = scene_->ShowPageAsync("B", UIPageShowType::Single, true, 0, [&cancels] { ++cancels; });
  auto queued = scene_->ShowPageAsync("C", UIPageShowType::Single);
  Frames(2);
  EXPECT_FALSE(waiting->completed()) << "held by the pre-show hook";
  // This call ends the held request: it completes with page B as its value, and the cancel
  // callback does not run.
  scene_->ShowPage("B");  // a newer show of the same page drops the held one
  EXPECT_TRUE(waiting->completed());
  EXPECT_EQ(PageOf(waiting), b);
  EXPECT_EQ(cancels, 0) << "a dropped show is no cancel";
  EXPECT_TRUE(Shown("B"));
  // No frame has run since the newer show, yet the load of C is already waiting in the loader's
  // list.
  ASSERT_EQ(pending_.size(), 1u) << "the chain goes on";
  CompleteNextLoad();
  Frames(3);
  EXPECT_TRUE(queued->completed());
  EXPECT_EQ(scene_->StackUrls(0), (std::vector<std::string>{"A", "B", "C"}));
}

TEST_F(UISceneAsyncTest, AUnitDestroyedWhileItsShowWaitsCompletesTheRequest) {
  qv::UIPage* b = dynamic_cast<qv::UIPage*>(scene_->LoadPage("B"));
  // Nothing ever releases this wait, so only the destruction of the page can complete the request.
  b->onPreShow = [](std::shared_ptr<qv::UIActionOp> op) {
    if (op != nullptr) op->Wait();
  };
  auto waiting = scene_->ShowPageAsync("B", UIPageShowType::Single);
  Frames(1);
  engine().DestroyImmediate(b->gameObject());
  // Checked before another frame runs: the request completes within DestroyImmediate. The frames
  // after it show that B does not reach the stack later.
  EXPECT_TRUE(waiting->completed());
  Frames(2);
  EXPECT_EQ(scene_->StackUrls(0), std::vector<std::string>{"A"});
}

TEST_F(UISceneAsyncTest, ACancelledShowRunsTheCallersCancelAndTheNextShowProceeds) {
  qv::UIPage* b = dynamic_cast<qv::UIPage*>(scene_->LoadPage("B"));
  // Cancelling from inside the hook takes effect during ShowPageAsync itself, so the count is
  // checked below without running a frame.
  b->onPreShow = [](std::shared_ptr<qv::UIActionOp> op) {
    if (op != nullptr) op->Cancel();
  };
  int cancels = 0;
  auto cancelled = scene_->ShowPageAsync("B", UIPageShowType::Single, true, 0, [&cancels] { ++cancels; });
  auto next = scene_->ShowPageAsync("C", UIPageShowType::Single);
  EXPECT_EQ(cancels, 1);
  EXPECT_TRUE(cancelled->completed());
  EXPECT_FALSE(Shown("B"));
  // This needs a pending load, so the request for C must already have moved on after the cancel.
  CompleteNextLoad();
  Frames(3);
  EXPECT_TRUE(next->completed());
  EXPECT_EQ(scene_->StackUrls(0), (std::vector<std::string>{"A", "C"}));
}

TEST_F(UISceneAsyncTest, ALoadThatEndsAfterItsSceneIsGoneCompletesWithNone) {
  auto request = scene_->ShowPageAsync("B", UIPageShowType::Single);
  // The loader still holds its operation when the scene goes. Completing it makes a page as usual,
  // but the request ends with null and the failure is logged.
  engine().DestroyImmediate(sceneObject_);
  CompleteNextLoad();
  Frames(3);
  ASSERT_TRUE(request->completed());
  EXPECT_EQ(PageOf(request), nullptr);
  EXPECT_TRUE(log_.Contains("Load Page failed:B"));
}

TEST_F(UISceneAsyncTest, AnAsynchronousLoadWithoutALoaderOrPathCompletesWithNone) {
  qv::UIAssemblyCache::set_AsyncLoader(nullptr);
  for (const std::string path : {"ui/pages/E.prefab", ""}) {
    auto request = qv::UIAssemblyCache::LoadAsync(path, nullptr);
    EXPECT_TRUE(request->completed()) << path;
    const auto* unit = std::any_cast<qv::UIAssembly*>(&request->value());
    // The value must hold a unit pointer that is null, not be empty; callers can then cast it the
    // same way as after a successful load.
    ASSERT_NE(unit, nullptr);
    EXPECT_EQ(*unit, nullptr);
  }
  // One message for each of the two paths.
  EXPECT_EQ(log_.Count("An custom loader should be set for UIManager in runtime"), 2);
  // The synchronous load throws where the asynchronous one completes with null. The custom loader
  // is still set here, so the exception is about the empty path; the next check removes the loader
  // and uses a good path.
  EXPECT_THROW(qv::UIAssemblyCache::Load(""), std::invalid_argument);
  qv::UIAssemblyCache::set_CustomLoader(nullptr);
  EXPECT_THROW(qv::UIAssemblyCache::Load("ui/pages/E.prefab"), std::logic_error);
}

TEST_F(UISceneAsyncTest, OverlappingLoadsOfOnePathShareOneInstance) {
  auto first = qv::UIAssemblyCache::LoadAsync("ui/pages/E.prefab", scene_->transform());
  auto second = qv::UIAssemblyCache::LoadAsync("ui/pages/E.prefab", scene_->transform());
  ASSERT_EQ(pending_.size(), 1u) << "one loader call";
  // One completion serves both requests, since the second joined the load already under way.
  CompleteNextLoad();
  Frames(3);
  ASSERT_TRUE(first->completed());
  ASSERT_TRUE(second->completed());
  qv::UIAssembly* unit = qv::UIAssemblyCache::Get("ui/pages/E.prefab");
  ASSERT_NE(unit, nullptr);
  EXPECT_EQ(std::any_cast<qv::UIAssembly*>(first->value()), unit);
  EXPECT_EQ(std::any_cast<qv::UIAssembly*>(second->value()), unit);
  // The loader names its object "instance"; the name "E" is given afterwards, from the file name
  // in the path.
  EXPECT_EQ(unit->gameObject()->name(), "E");
  auto mapped = qv::UIAssemblyCache::LoadAsync("ui/pages/E.prefab", nullptr);
  EXPECT_TRUE(mapped->completed()) << "a mapped path completes at once";
}

}  // namespace
