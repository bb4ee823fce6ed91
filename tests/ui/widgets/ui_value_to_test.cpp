/*
 * Checks number formatting and the components that run a value from a start to an end over time:
 * an image fill, a scrollbar size, a number text and a bar of stacked layers. ExecValueTo sets up
 * a run, and the frames that follow advance it until the end is shown and the end action is
 * called. On the default clock the first frame just starts the counting, so the tests spend one
 * frame before they measure. The layered bar adds a whole layer index to the fraction and reports
 * each layer it enters.
 */
#include "ui/widgets/ui_value_to.h"

#include <string>
#include <utility>
#include <vector>

#include "engine/core/gameobject.h"
#include "support/engine_test.h"
#include "ui/widgets/ui_multi_image_value_to.h"
#include "ui/widgets/value_text_format.h"

namespace {

using engine::GameObject;
using qv::QuorvanUI::FormatValueText;
using qv::QuorvanUI::UIImageValueTo;
using qv::QuorvanUI::UIMultiImageValueTo;
using qv::QuorvanUI::UITextValueTo;

TEST(ValueTextFormatTest, FormatsOneNumberByCompositeFormats) {
  // Halves round away from zero: 2.5 gives 3 and 1.25 gives 1.3. A value that rounds to zero loses
  // its sign, so -0.4 gives "0", while -5 with three zeros keeps it in front of the padding.
  // Doubled braces stand for literal ones.
  const std::vector<std::tuple<std::string, double, std::string>> cases = {
      {"{0:f0}", 2.4, "2"},
      {"{0:f0}", 2.5, "3"},
      {"{0:F1}", 1.25, "1.3"},
      {"{0}", 0.25, "0.25"},
      {"{0:N1}", 12345.67, "12,345.7"},
      {"Lv.{0:00}", 7, "Lv.07"},
      {"{0:0.#}", 2.5, "2.5"},
      {"{0:0.#}", 2, "2"},
      {"{0:#,0}", 1234567, "1,234,567"},
      {"{0:P0}", 0.5, "50 %"},
      {"{0,5}", 12, "   12"},
      {"{0,-4}|", 1, "1   |"},
      {"{{{0}}}", 3, "{3}"},
      {"{0:f0}", -0.4, "0"},
      {"{0:000}", -5, "-005"},
  };
  for (const auto& [format, value, expected] : cases) {
    std::string out, error;
    EXPECT_TRUE(FormatValueText(format, value, out, error)) << format << ": " << error;
    EXPECT_EQ(out, expected) << format;
  }
}

TEST(ValueTextFormatTest, RefusesFormatsThatDoNotApply) {
  for (const char* format : {"{1}", "{0:Q}", "{0", "}", "{0,x}", "{0:F99}", "{a}", "{0:0.0.0}", "{0,1000}"}) {
    // The output starts with text of its own to prove that a refused format leaves it untouched
    // and writes to the error instead.
    std::string out = "kept", error;
    EXPECT_FALSE(FormatValueText(format, 1, out, error)) << format;
    EXPECT_EQ(out, "kept");
    EXPECT_FALSE(error.empty());
  }
}

class ValueToTest : public qvtest::EngineTest {
 protected:
  // The action holds the fixture's address, so it must not be called after the test object is
  // gone.
  qv::Action Counter() {
    return [this] { ++ended; };
  }
  int ended = 0;
};

TEST_F(ValueToTest, AnImageFillRunsFromItsCurrentValueToTheEndAndCallsTheEndOnce) {
  GameObject* go = GameObject::Create("bar");
  auto* image = go->AddComponent<engine::Image>();
  auto* to = go->AddComponent<UIImageValueTo>();
  to->ExecValueTo(0.3f, 0.3f, 0, nullptr, false);  // shows 0.3 at once
  EXPECT_EQ(image->type(), engine::Image::Type::Filled);
  // The start of -1 asks for the value shown now, 0.3. After two counted half seconds of the
  // two-second run the fill is 0.3 + 0.7 * 0.5 = 0.65.
  to->ExecValueTo(-1, 1, 2, Counter(), false);
  Frames(1, 0.5);  // counting starts here
  Frames(2, 0.5);
  EXPECT_NEAR(image->fillAmount(), 0.65f, 1e-4);
  Frames(2, 0.5);
  EXPECT_FLOAT_EQ(image->fillAmount(), 1);
  EXPECT_EQ(ended, 1);
  Frames(3, 0.5);
  EXPECT_EQ(ended, 1);
}

TEST_F(ValueToTest, NoDurationEndsAtOnceWithTheEndAndAnEmptyRunWithout) {
  GameObject* go = GameObject::Create("bar");
  auto* image = go->AddComponent<engine::Image>();
  auto* to = go->AddComponent<UIImageValueTo>();
  to->ExecValueTo(0, 0.8f, 0, Counter(), false);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.8f);
  EXPECT_EQ(ended, 1);
  // Equal start and end with a duration shows the value but does not call the end action, even
  // after ten seconds. Callers that wait for the action must not rely on it here.
  to->ExecValueTo(0.5f, 0.5f, 1, Counter(), false);
  Frames(100, 0.1);
  EXPECT_EQ(ended, 1);
  EXPECT_FLOAT_EQ(image->fillAmount(), 0.5f);
}

TEST_F(ValueToTest, TheDeltaClockAdvancesAtMostAFifthOfASecondAFrame) {
  GameObject* go = GameObject::Create("bar");
  auto* bar = go->AddComponent<engine::Scrollbar>();
  auto* to = go->AddComponent<qv::QuorvanUI::UIScrollbarValueTo>();
  to->ExecValueTo(0, 1, 1, nullptr, true);
  // The last argument selects the delta clock. Its one-second frame counts as 0.2 s, so a
  // one-second run from 0 to 1 stands at 0.2, and this clock counts from the first frame on.
  Frames(1, 1.0);
  EXPECT_NEAR(bar->size(), 0.2f, 1e-5);
}

TEST_F(ValueToTest, ANumberTextShowsTimesAndFormatsAndKeepsItsTextOnABadFormat) {
  GameObject* go = GameObject::Create("number");
  auto* text = go->AddComponent<engine::Text>();
  auto* to = go->AddComponent<UITextValueTo>();
  to->ExecValueTo(0, 12.6f, 0, "", 0, nullptr, false);
  EXPECT_EQ(text->text(), "13");  // the default format
  // The order of the cases matters, because the format persists between runs: the empty one reuses
  // MS and shows 12.6 as 00:12, cutting the fraction. 3725 s is 1 h 2 min 5 s; MS drops the hour,
  // and HMS lets hours pass 24.
  const std::vector<std::tuple<std::string, float, std::string>> cases = {
      {"HMS", 3725, "01:02:05"},  {"HMS", 90000, "25:00:00"},
      {"MS", 3725, "02:05"},      {"", 12.6f, "00:12"},  // an empty format keeps the current one
      {"{0:f1}x", 2.25f, "2.3x"},
  };
  for (const auto& [format, value, expected] : cases) {
    to->ExecValueTo(0, value, 0, format, 0, nullptr, false);
    EXPECT_EQ(text->text(), expected) << format;
  }
  // The bad format leaves the text of the last case, yet the run itself ends and calls its action.
  to->ExecValueTo(0, 5, 0, "{1}", 0, Counter(), false);
  EXPECT_EQ(text->text(), "2.3x");
  EXPECT_EQ(ended, 1);  // the animation itself went on
  EXPECT_TRUE(log_.Contains("UITextValueTo: format \"{1}\" does not apply"));
}

TEST_F(ValueToTest, AStepOfWholeSecondsHoldsTheTextBetweenSteps) {
  GameObject* go = GameObject::Create("number");
  auto* text = go->AddComponent<engine::Text>();
  auto* to = go->AddComponent<UITextValueTo>();
  // The value grows by one a second and the format shows tenths, so without the step of 1 the text
  // would change on each quarter-second frame.
  to->ExecValueTo(0, 100, 100, "{0:f1}", 1, nullptr, false);
  Frames(1, 0.25);
  std::vector<std::string> shown;
  for (int i = 0; i < 8; ++i) {
    Frames(1, 0.25);
    if (shown.empty() || shown.back() != text->text()) shown.push_back(text->text());
  }
  EXPECT_EQ(shown.size(), 3u);  // two seconds of quarter-second frames: two steps after the first
}

// A bar of two stacked images whose layers are shown by turns. The image list and the layer
// callback are set before the frame that runs Start, and the callback records the direction and
// the index of the layer entered.
class LayeredBarTest : public ValueToTest {
 protected:
  LayeredBarTest() {
    GameObject* go = GameObject::Create("bar");
    for (const char* name : {"layer0", "layer1"}) {
      auto* image = GameObject::Create(name, go->transform())->AddComponent<engine::Image>();
      images.push_back(image);
    }
    bar = go->AddComponent<UIMultiImageValueTo>();
    for (auto* image : images) bar->_uiImageList.emplace_back(image);
    bar->SetSingleEndCallBack([this](bool up, int index) { layers.emplace_back(up, index); });
    Frames(1);  // Start resets the bar
  }
  // Later siblings are drawn over earlier ones, so a higher index means nearer the top.
  int SiblingOf(int image) const { return images[static_cast<size_t>(image)]->transform()->GetSiblingIndex(); }

  UIMultiImageValueTo* bar = nullptr;
  std::vector<engine::Image*> images;
  std::vector<std::pair<bool, int>> layers;
};

TEST_F(LayeredBarTest, MovingUpFillsOneLayerAfterAnotherAndReportsEachLayer) {
  // From 0.2 on layer 0 to 0.5 on layer 2 is 2.3 layers in 2.3 s, one layer a second. One counted
  // second later the bar stands at 1.2: layer 1 with fraction 0.2.
  bar->ExecValueTo(0.2f, 0, 0.5f, 2, 2.3f, Counter(), false);
  EXPECT_EQ(layers, (std::vector<std::pair<bool, int>>{{true, 0}}));
  Frames(1, 0.5);  // counting starts
  Frames(2, 0.5);
  EXPECT_EQ(bar->curValueIndex(), 1);
  EXPECT_NEAR(bar->curPercent(), 0.2f, 1e-4);
  EXPECT_FLOAT_EQ(images[0]->fillAmount(), 1);
  EXPECT_EQ(SiblingOf(1), 1);  // on top
  EXPECT_EQ(layers.back(), (std::pair<bool, int>{true, 1}));
  Frames(4, 0.5);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(bar->curValueIndex(), 2);
  // Two images serve the layers in turn, so layer 2 is shown by image 2 % 2 = 0.
  EXPECT_EQ(bar->curImageIndex(), 0);
}

TEST_F(LayeredBarTest, AnEqualFractionOnAnotherLayerDoesNotEndTheBarEarly) {
  // Both ends have the fraction 0.5, so a test for an empty run must compare the layers too.
  bar->ExecValueTo(0.5f, 0, 0.5f, 2, 2, Counter(), false);
  Frames(1, 0.1);
  EXPECT_EQ(ended, 0);
  Frames(30, 0.1);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(bar->curValueIndex(), 2);
  EXPECT_FLOAT_EQ(bar->curPercent(), 0.5f);
}

TEST_F(LayeredBarTest, MovingDownPutsTheLeftLayerBeneath) {
  bar->ExecValueTo(0.5f, 2, 0.5f, 0, 2, nullptr, false);
  // Drops the reports made when the run was set up, so that the move to layer 1 stands alone.
  layers.clear();
  Frames(1, 0.1);
  // The bar falls from 2.5 to 0.5 in 2 s; 0.6 s of counting brings it to 1.9, which is on layer 1.
  Frames(6, 0.1);  // past half a layer down: layer 1
  EXPECT_EQ(bar->curValueIndex(), 1);
  EXPECT_EQ(layers, (std::vector<std::pair<bool, int>>{{false, 1}}));
  EXPECT_EQ(SiblingOf(0), 0);  // the layer-2 image went beneath
}

TEST_F(LayeredBarTest, ABarWithoutImagesShowsNothingAndDoesNotFail) {
  bar->_uiImageList.clear();
  // The run still has to count and call its end action without an image to draw on.
  bar->ExecValueTo(0, 0, 0.5f, 3, 1, Counter(), false);
  Frames(20, 0.1);
  EXPECT_EQ(ended, 1);
  EXPECT_EQ(bar->uiImage(), nullptr);
  EXPECT_EQ(bar->uiLastImage(), nullptr);
}

}  // namespace
