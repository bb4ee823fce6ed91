// Immediate-mode labels and the copy buffer.
#include "engine/ui/text/gui/gui.h"

#include <gtest/gtest.h>

#include "engine/ui/canvas/canvas.h"
#include "engine/ui/text/component/text.h"
#include "engine/ui/text/gui/clipboard.h"
#include "engine/ui/ui_test.h"

namespace {

using namespace engine;

// OnGUI reads the list afresh in each pass, so assigning labels between frames changes what the
// next frame asks for. Row i sits at y = 10 + 30 * i, which puts the second label at 40.
struct Drawer : IGUIDrawer {
  std::vector<std::string> labels;
  void OnGUI() override {
    GUIStyle style;
    style.fontSize = 20;
    for (size_t i = 0; i < labels.size(); ++i)
      GUI::Label({10, 10.f + 30.f * static_cast<float>(i), 100, 30}, labels[i], style);
  }
};

class GUITest : public uitest::UITest {
 protected:
  // Inactive children are skipped, so a label object that stays under the canvas but is switched
  // off does not count as shown.
  std::vector<Text*> Shown() {
    std::vector<Text*> out;
    for (Canvas* c : Canvas::allCanvases())
      if (c->gameObject()->name() == "GUI")
        for (Transform* t : c->transform()->children())
          if (t->gameObject()->activeSelf()) out.push_back(t->gameObject()->GetComponent<Text>());
    return out;
  }
};

TEST_F(GUITest, AFrameShowsExactlyTheLabelsAskedForInIt) {
  MakeCanvas(200, 200);
  Drawer d;
  d.labels = {"one", "two"};
  // The drawer is registered by address and lives on the stack, so it has to be removed before
  // this test returns.
  GUI::AddDrawer(&d);
  Frames(1);
  ASSERT_EQ(Shown().size(), 2u);
  EXPECT_EQ(Shown()[1]->text(), "two");
  // GUI rectangles measure y downwards, anchored positions upwards, so y = 40 arrives as -40.
  EXPECT_EQ(Shown()[1]->rectTransform()->anchoredPosition(), (Vector2{10, -40}));
  EXPECT_EQ(Shown()[0]->fontSize(), 20);
  d.labels = {"three"};
  Frames(1);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0]->text(), "three");
  GUI::Label({0, 0, 10, 10}, "outside a pass", GUIStyle{});
  EXPECT_EQ(Shown().size(), 1u);
  GUI::RemoveDrawer(&d);
  EXPECT_TRUE(Shown().empty());
}

TEST_F(GUITest, TheCopyBufferKeepsWhatWasCopiedAsUtf8) {
  EXPECT_EQ(GUIUtility::systemCopyBuffer(), "");
  GUIUtility::set_systemCopyBuffer("line\n\nstack \xFF");
  EXPECT_EQ(GUIUtility::systemCopyBuffer(), "line\n\nstack \xEF\xBF\xBD");
}

}  // namespace
