/*
 * Lays out children in columns, rows and grids and compares the resulting boxes with numbers
 * worked out by hand. Some tests force a rebuild at once and read the rectangles straight away;
 * others change a property and run frames, to check when the queued rebuild happens and how often.
 * Boxes are measured in the parent's space, with the origin at the parent's pivot and y growing
 * upwards, so later rows have smaller tops. The column tests share one fixture column, which
 * exists only after MakeColumn has been called.
 */
#include "engine/ui/layout/horizontal_or_vertical_layout_group.h"

#include <vector>

#include "engine/ui/layout/content_size_fitter.h"
#include "engine/ui/layout/grid_layout_group.h"
#include "engine/ui/layout/layout_element.h"
#include "engine/ui/layout/layout_rebuilder.h"
#include "engine/ui/layout/layout_utility.h"
#include "engine/ui/ui_test.h"

namespace {

using engine::RectTransform;
using engine::Vector2;

// A child's box in its parent's space: left, top, width, height.
struct Box {
  // Since y grows upwards, top is the box's largest y and its lower edge lies at top - height.
  float left, top, width, height;
};

// The rect is relative to the child's own pivot, so adding the pivot's position moves it into the
// parent's space. Scale and rotation are not applied, so a scaled child needs its own calculation,
// as in the row test.
Box BoxOf(const RectTransform* rt) {
  return {rt->localPosition.x + rt->rect().xMin(), rt->localPosition.y + rt->rect().yMax(), rt->rect().width,
          rt->rect().height};
}

// The do/while wrapper makes the macro a single statement that is valid after an if without
// braces. The box is read once, and the labels tell which of the four values failed.
#define EXPECT_BOX(rt, l, t, w, h)                  \
  do {                                              \
    const Box b_ = BoxOf(rt);                       \
    EXPECT_NEAR(b_.left, (l), 0.01f) << "left";     \
    EXPECT_NEAR(b_.top, (t), 0.01f) << "top";       \
    EXPECT_NEAR(b_.width, (w), 0.01f) << "width";   \
    EXPECT_NEAR(b_.height, (h), 0.01f) << "height"; \
  } while (0)

class LayoutTest : public uitest::UITest {
 protected:
  // A 200 x 300 column with padding (10, 10, 20, 20), spacing 5 and three children preferring
  // heights 50, 60 and 70 (minimum 20 each).
  void MakeColumn() {
    column = Make<engine::VerticalLayoutGroup>("Column", nullptr, {200, 300});
    // The order is left, right, top, bottom: 200 - 10 - 10 leaves 180 of width, and in a 300 high
    // column the first child starts at 150 - 20 = 130.
    column->set_padding({10, 10, 20, 20});
    column->set_spacing(5);
    for (float h : {50.f, 60.f, 70.f}) {
      RectTransform* rt = MakeRect("Child", column->transform(), {30, 40});
      auto* e = rt->gameObject()->AddComponent<engine::LayoutElement>();
      e->set_preferredHeight(h);
      e->set_minHeight(20);
      children.push_back(rt);
    }
  }
  // Rebuilds at once, so a test can read the boxes without running a frame.
  void LayOut() { engine::LayoutRebuilder::ForceRebuildLayoutImmediate(column->rectTransform()); }

  engine::VerticalLayoutGroup* column = nullptr;
  // Kept in creation order, which is also the order in which the column stacks them unless it is
  // reversed.
  std::vector<RectTransform*> children;
};

struct ColumnCase {
  const char* name;
  bool controlWidth, controlHeight, expandWidth, expandHeight, reverse;
  engine::TextAnchor alignment;
  float height;  // of the column
  Box expected[3];
};

TEST_F(LayoutTest, AColumnPlacesItsChildrenByPaddingSpacingAndItsFlags) {
  // Sharing room: padding 40, spacing 10 and preferred heights 180 make 230, so a 300 high column
  // has 70 left and each child gains 23.333, the first growing to 73.333. Squeezed: the minimum is
  // 110, more than the 100 given, so the children keep 20 each and run past the bottom padding. In
  // between: 165 lies 55 above the minimum of 110 out of a span of 120, so each child gets 55 /
  // 120 of the way from minimum to preferred, the first 20 + 30 * 0.4583 = 33.75.
  const ColumnCase cases[] = {
      {"preferred heights, full width",
       true,
       true,
       true,
       false,
       false,
       engine::TextAnchor::UpperLeft,
       300,
       {{-90, 130, 180, 50}, {-90, 75, 180, 60}, {-90, 10, 180, 70}}},
      {"room shared by flexible children",
       true,
       true,
       true,
       true,
       false,
       engine::TextAnchor::UpperLeft,
       300,
       {{-90, 130, 180, 73.333f}, {-90, 51.667f, 180, 83.333f}, {-90, -36.667f, 180, 93.333f}}},
      {"own sizes, centred",
       false,
       false,
       false,
       false,
       false,
       engine::TextAnchor::MiddleCenter,
       300,
       {{-15, 65, 30, 40}, {-15, 20, 30, 40}, {-15, -25, 30, 40}}},
      {"reversed",
       true,
       true,
       true,
       false,
       true,
       engine::TextAnchor::UpperLeft,
       300,
       {{-90, -10, 180, 50}, {-90, 55, 180, 60}, {-90, 130, 180, 70}}},
      {"squeezed to the minimum",
       true,
       true,
       true,
       false,
       false,
       engine::TextAnchor::UpperLeft,
       100,
       {{-90, 30, 180, 20}, {-90, 5, 180, 20}, {-90, -20, 180, 20}}},
      {"between minimum and preferred",
       true,
       true,
       true,
       false,
       false,
       engine::TextAnchor::UpperLeft,
       165,
       {{-90, 62.5f, 180, 33.75f}, {-90, 23.75f, 180, 38.333f}, {-90, -19.583f, 180, 42.917f}}},
  };
  MakeColumn();
  // One column serves all the cases, so each case sets every flag again and nothing carries over
  // from the one before.
  for (const ColumnCase& c : cases) {
    SCOPED_TRACE(c.name);
    column->set_childControlWidth(c.controlWidth);
    column->set_childControlHeight(c.controlHeight);
    column->set_childForceExpandWidth(c.expandWidth);
    column->set_childForceExpandHeight(c.expandHeight);
    column->set_reverseArrangement(c.reverse);
    column->set_childAlignment(c.alignment);
    column->rectTransform()->set_sizeDelta({200, c.height});
    // A column that controls sizes overwrites those of its children. Without this reset, the case
    // that uses the children's own sizes would see the results of the previous case.
    for (RectTransform* child : children) child->set_sizeDelta({30, 40});
    LayOut();
    // In the centred case three children of 40 and two gaps make 130 of the 260 inside the
    // padding, so the first top is 130 - 65 = 65. Reversed, the last child takes 130, the next 130
    // - 70 - 5 = 55 and the first 55 - 60 - 5 = -10.
    for (int i = 0; i < 3; ++i) {
      SCOPED_TRACE(i);
      EXPECT_BOX(children[static_cast<size_t>(i)], c.expected[i].left, c.expected[i].top, c.expected[i].width,
                 c.expected[i].height);
    }
  }
}

TEST_F(LayoutTest, AColumnReportsItsSizesAndAFitterTakesThem) {
  MakeColumn();
  // Without forced expansion the children stay at their preferred heights, which the expected
  // first box depends on.
  column->set_childForceExpandHeight(false);
  auto* fitter = column->gameObject()->AddComponent<engine::ContentSizeFitter>();
  fitter->set_verticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
  LayOut();
  // 40 of vertical padding, three minimum heights of 20 and two gaps of 5. The preferred height
  // adds 50 + 60 + 70 in place of the minimums.
  EXPECT_NEAR(engine::LayoutUtility::GetMinHeight(column->rectTransform()), 40 + 60 + 10, 0.01f);
  EXPECT_NEAR(engine::LayoutUtility::GetPreferredHeight(column->rectTransform()), 40 + 180 + 10, 0.01f);
  // The fitter sets the column to its preferred 230. With the pivot in the middle its top edge is
  // at 115, so the first child starts at 115 - 20 = 95.
  EXPECT_NEAR(column->rectTransform()->rect().height, 230, 0.01f);
  EXPECT_BOX(children[0], -90, 95, 180, 50);  // the column grew around its children

  fitter->set_verticalFit(engine::ContentSizeFitter::FitMode::MinSize);
  LayOut();
  EXPECT_NEAR(column->rectTransform()->rect().height, 110, 0.01f);
}

TEST_F(LayoutTest, ChildrenThatIgnoreLayoutOrAreInactiveAreLeftWhereTheyAre) {
  MakeColumn();
  column->set_childForceExpandHeight(false);
  children[0]->gameObject()->GetComponent<engine::LayoutElement>()->set_ignoreLayout(true);
  children[1]->gameObject()->SetActive(false);
  // A position the column would not give out, so any placement by the layout would show.
  children[0]->set_anchoredPosition({77, 77});
  LayOut();
  EXPECT_VEC2_NEAR(children[0]->anchoredPosition(), 77, 77);
  // The third child moves up into the first slot. Neither of the skipped children leaves a height
  // or a gap behind.
  EXPECT_BOX(children[2], -90, 130, 180, 70);
}

TEST_F(LayoutTest, ARowScalesChildrenAndTheHighestPriorityElementWins) {
  auto* row = Make<engine::HorizontalLayoutGroup>("Row", nullptr, {300, 50});
  row->set_childForceExpandWidth(false);
  // Lets a child's scale count towards the room it takes, while its own rect stays unscaled.
  row->set_childScaleWidth(true);
  RectTransform* a = MakeRect("A", row->transform());
  RectTransform* b = MakeRect("B", row->transform());
  auto* low = a->gameObject()->AddComponent<engine::LayoutElement>();
  // Two elements on one object, so their priorities have to decide which preferred width counts.
  auto* high = a->gameObject()->AddComponent<engine::LayoutElement>();
  low->set_preferredWidth(80);
  high->set_layoutPriority(2);
  high->set_preferredWidth(30);  // outranks the larger value of lower priority
  b->gameObject()->AddComponent<engine::LayoutElement>()->set_preferredWidth(40);
  b->localScale = {2, 2, 1};
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(row->rectTransform());
  EXPECT_NEAR(a->rect().width, 30, 0.01f);
  EXPECT_NEAR(b->rect().width, 40, 0.01f);
  // A counts 30 and B counts 40 * 2 = 80. B's rect is still 40 wide, as checked above.
  EXPECT_NEAR(engine::LayoutUtility::GetPreferredWidth(row->rectTransform()), 30 + 80, 0.01f);
  // B takes 80 of room at scale 2, starting right after A.
  EXPECT_NEAR(b->localPosition.x - b->rect().width * b->pivot().x * 2, -150 + 30, 0.01f);

  // With the high element out of the way, the width falls back to the 80 of the low one.
  high->set_preferredWidth(-1);  // no opinion: the next priority decides
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(row->rectTransform());
  EXPECT_NEAR(a->rect().width, 80, 0.01f);
}

struct GridCase {
  const char* name;
  engine::GridLayoutGroup::Corner corner;
  engine::GridLayoutGroup::Axis axis;
  Box third;  // child 3's box
};

TEST_F(LayoutTest, AGridFillsCellsFromItsStartCornerAlongItsStartAxis) {
  using G = engine::GridLayoutGroup;
  // The padding of 1 puts the first cell at (-99, 99), and cells repeat every 22 across and 13
  // down. By rows, index 3 is the second cell of the second row. By columns, five cells in two
  // columns need three rows, so index 3 heads the second column. From the lower right, the order
  // is mirrored within the same three rows: index 3 lands in the left column of the middle row.
  const GridCase cases[] = {
      {"rows from the upper left", G::Corner::UpperLeft, G::Axis::Horizontal, {-99 + 22, 99 - 13, 20, 10}},
      {"columns from the upper left", G::Corner::UpperLeft, G::Axis::Vertical, {-99 + 22, 99, 20, 10}},
      {"rows from the lower right", G::Corner::LowerRight, G::Axis::Horizontal, {-99, 99 - 13, 20, 10}},
  };
  auto* grid = Make<G>("Grid", nullptr, {200, 200});
  grid->set_padding({1, 1, 1, 1});
  grid->set_cellSize({20, 10});
  grid->set_spacing({2, 3});
  grid->set_constraint(G::Constraint::FixedColumnCount);
  grid->set_constraintCount(2);
  std::vector<RectTransform*> cells;
  for (int i = 0; i < 5; ++i) cells.push_back(MakeRect("Cell", grid->transform()));
  for (const GridCase& c : cases) {
    SCOPED_TRACE(c.name);
    grid->set_startCorner(c.corner);
    grid->set_startAxis(c.axis);
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(grid->rectTransform());
    EXPECT_BOX(cells[3], c.third.left, c.third.top, c.third.width, c.third.height);
  }
  // Padding 2 plus two columns of 22, less the gap that does not follow the last column. The
  // height does the same with three rows of 13.
  EXPECT_NEAR(grid->preferredWidth(), 2 + 2 * 22 - 2, 0.01f);
  EXPECT_NEAR(grid->preferredHeight(), 2 + 3 * 13 - 3, 0.01f);
  grid->set_cellSize({0, 0});  // degenerate cells lay out without dividing by zero
  grid->set_constraint(G::Constraint::Flexible);
  engine::LayoutRebuilder::ForceRebuildLayoutImmediate(grid->rectTransform());
  EXPECT_TRUE(cells[4]->localPosition.finite());
}

// Sizes itself from its parent's height: its own layout feeds on itself.
class Greedy final : public engine::UIBehaviour, public engine::ILayoutElement, public engine::ILayoutSelfController {
 public:
  // Counts the vertical layout passes, which the test uses as the number of rebuilds.
  int passes = 0;
  void CalculateLayoutInputHorizontal() override {}
  void CalculateLayoutInputVertical() override {}
  // A negative value states no wish, so other elements on the object decide. Only the preferred
  // height is given here.
  float minWidth() const override { return -1; }
  float preferredWidth() const override { return -1; }
  float flexibleWidth() const override { return -1; }
  float minHeight() const override { return -1; }
  float preferredHeight() const override {
    // The answer is one more than the parent's current height. A parent that fits itself to its
    // child therefore gets a new size from each pass and would not settle if its own resizing
    // asked for another. The object must sit below a RectTransform, since the cast result is used
    // unchecked.
    return dynamic_cast<RectTransform*>(transform()->parent())->rect().height + 1;
  }
  float flexibleHeight() const override { return -1; }
  // Lets the growing height win over elements of lower priority on the same object.
  int layoutPriority() const override { return 1; }
  void SetLayoutHorizontal() override {}
  void SetLayoutVertical() override { ++passes; }
};

TEST_F(LayoutTest, LayoutsThatFeedOnEachOtherRebuildOncePerChangeNotForever) {
  MakeCanvas();
  auto* outer = Make<engine::VerticalLayoutGroup>("Outer", nullptr, {100, 100});
  outer->set_childControlHeight(true);
  outer->gameObject()->AddComponent<engine::ContentSizeFitter>()->set_verticalFit(
      engine::ContentSizeFitter::FitMode::PreferredSize);
  auto* inner = Make<engine::VerticalLayoutGroup>("Inner", outer->transform(), {50, 50});
  inner->gameObject()->AddComponent<engine::ContentSizeFitter>()->set_verticalFit(
      engine::ContentSizeFitter::FitMode::PreferredSize);
  auto* greedy = inner->gameObject()->AddComponent<Greedy>();
  Frames(1);
  // The number of passes in the first frame is taken as a baseline and not fixed. What matters is
  // that idle frames add none.
  const int first = greedy->passes;
  EXPECT_GE(first, 1);
  Frames(5);
  EXPECT_EQ(greedy->passes, first);  // nothing changed since: nothing rebuilt
  EXPECT_FALSE(log_.Contains("the request is refused"));
  // A real change earns exactly one more pass. Running three frames gives a loop the time to show
  // itself.
  inner->set_spacing(3);
  Frames(3);
  EXPECT_EQ(greedy->passes, first + 1);
}

TEST_F(LayoutTest, MarksQueueOneRebuildAFrameAtTheRootOfTheGroups) {
  MakeCanvas();
  MakeColumn();
  column->set_childForceExpandHeight(false);
  // Runs the first layout, so that the changes below start from a settled column.
  Frames(1);
  auto* element = children[1]->gameObject()->GetComponent<engine::LayoutElement>();
  // Three changes in one frame are answered by one rebuild, which sees the final values: preferred
  // 11, minimum 5.
  element->set_preferredHeight(10);
  element->set_preferredHeight(11);
  element->set_minHeight(5);
  // Still the old place: 130 - 50 - 5 - 60 - 5 = 10.
  EXPECT_BOX(children[2], -90, 10, 180, 70);  // not yet: layout waits for the frame's rebuild
  Frames(1);
  EXPECT_NEAR(children[1]->rect().height, 11, 0.01f);
  // The second child now takes 11 instead of 60, so the third one moves up by 49, from 10 to 59.
  EXPECT_BOX(children[2], -90, 130 - 50 - 5 - 11 - 5, 180, 70);
}

}  // namespace
