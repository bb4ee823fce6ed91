// The layout helpers against the measures they are defined by.
#include <gtest/gtest.h>

#include "engine/ui/layout/horizontal_or_vertical_layout_group.h"
#include "engine/ui/layout/layout_element.h"
#include "engine/ui/masks/rect_mask_2d.h"
#include "engine/ui/text/component/text.h"
#include "ui/widgets/ui_connect_helper.h"
#include "ui/widgets/ui_content_size_fitter.h"
#include "ui/widgets/ui_progress_bar_mask.h"
#include "widgets_test.h"

namespace {

using engine::Vector2;

using LayoutHelpersTest = widgetstest::WidgetsTest;

TEST_F(LayoutHelpersTest, TheContentFitterAddsItsChildrenToItsBaseAboveItsMinimum) {
  engine::RectTransform* box = MakeRect("Box", canvas_->transform(), {100, 10});
  engine::RectTransform* label = MakeRect("Label", box, {100, 30});
  label->gameObject()->AddComponent<engine::Text>();
  auto* fitter = box->gameObject()->AddComponent<qv::UIContentSizeFitter>();
  fitter->_baseSize = 20;
  fitter->_minSize = 100;
  fitter->_sizeChildList = {label->gameObject()};
  fitter->SetLayout();
  // The base 20 and the label's 30 make 50, which the minimum lifts to 100. With the label at 130
  // the sum is 150 and the minimum no longer matters. An inactive label adds nothing, so the
  // height falls back to 100.
  EXPECT_FLOAT_EQ(box->rect().height, 100);
  label->set_sizeDelta({100, 130});
  fitter->SetLayout();
  EXPECT_FLOAT_EQ(box->rect().height, 150);
  label->gameObject()->SetActive(false);
  fitter->SetLayout();
  EXPECT_FLOAT_EQ(box->rect().height, 100);
}

TEST_F(LayoutHelpersTest, AVerticalGroupMeasuresItsPaddingAndTheSpacingOfItsLaidOutChildren) {
  engine::RectTransform* column = MakeRect("Column", canvas_->transform(), {100, 500});
  auto* group = column->gameObject()->AddComponent<engine::VerticalLayoutGroup>();
  group->set_padding({0, 0, 10, 10});
  group->set_spacing(5);
  for (const char* name : {"a", "b", "c"}) MakeRect(name, column, {10, 10});
  column->Find("c")->gameObject()->AddComponent<engine::LayoutElement>()->set_ignoreLayout(true);
  auto* fitter = MakeRect("Box", canvas_->transform())->gameObject()->AddComponent<qv::UIContentSizeFitter>();
  // The padding gives 10 + 10 and the two laid-out children have one gap of 5 between them, 25 in
  // all. The children's own heights and the column's 500 are left out. Had the ignored child
  // counted, a second gap would have made it 30.
  EXPECT_FLOAT_EQ(fitter->Measure(column->gameObject()), 25);
}

TEST_F(LayoutHelpersTest, TheConnectHelperPlacesItsBrotherBesideIt) {
  engine::RectTransform* own = MakeRect("Own", canvas_->transform(), {100, 40});
  own->set_anchoredPosition({0, 0});
  engine::RectTransform* brother = MakeRect("Brother", canvas_->transform(), {50, 20});
  brother->set_anchoredPosition({7, 33});
  auto* helper = own->gameObject()->AddComponent<qv::UIConnectHelper>();
  helper->brother = brother;
  helper->spacing = 10;
  helper->FitPosition();
  // Fitting twice must give the same place, since the position is worked out afresh and not added
  // to the last one. Half of 100, the spacing of 10 and half of 50 make x 85, while y keeps its
  // 33.
  helper->FitPosition();
  EXPECT_VEC2_NEAR(brother->anchoredPosition(), 85, 33);
  helper->connectType = qv::UIConnectHelper::ConnectType::Top;
  helper->spacing = 0;
  // On top, the heights count: 20 + 0 + 10 makes y 30, and now x is the one left alone.
  helper->FitPosition();
  EXPECT_VEC2_NEAR(brother->anchoredPosition(), 85, 30);
}

TEST_F(LayoutHelpersTest, TheProgressMaskSlidesOverTheStillBar) {
  engine::RectTransform* bar = MakeRect("Bar", canvas_->transform(), {200, 20});
  auto* progress = bar->gameObject()->AddComponent<qv::QuorvanUI::UIProgressBarMask>();
  // With neither mask nor image set, the call logs a message but still stores the value.
  progress->set_percent(0.5f);
  EXPECT_EQ(log_.Count("Image or Mask is null"), 1);
  EXPECT_FLOAT_EQ(progress->percent(), 0.5f);
  progress->mask = MakeRect("Mask", bar)->gameObject()->AddComponent<engine::RectMask2D>();
  // The image is a child of the mask, so it moves along with it and needs an equal shift the other
  // way to stay still over the bar.
  progress->image = MakeRect("Image", progress->mask->transform())->gameObject()->AddComponent<engine::Image>();
  progress->light = MakeRect("Light", bar)->gameObject();
  progress->set_percent(0.25f);
  // A quarter of a bar 200 wide puts the mask at 200 * (0.25 - 1) = -150, and the image at +150
  // cancels that. The light sits at the edge of the filled part: -100 + 0.25 * 200 = -50 from the
  // middle. The mask was made without a size, so its 200 by 20 comes from the bar.
  EXPECT_VEC2_NEAR(progress->mask->GetComponent<engine::RectTransform>()->anchoredPosition(), -150, 0);
  EXPECT_VEC2_NEAR(progress->mask->GetComponent<engine::RectTransform>()->sizeDelta(), 200, 20);
  EXPECT_VEC2_NEAR(progress->image->GetComponent<engine::RectTransform>()->anchoredPosition(), 150, 0);
  EXPECT_VEC2_NEAR(progress->light->GetComponent<engine::RectTransform>()->anchoredPosition(), -50, 0);
}

}  // namespace
