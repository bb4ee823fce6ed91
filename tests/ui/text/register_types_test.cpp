// The rich text as a template carries it: the source with its markup set on the template object,
// the tag supports listed after it.
#include "ui/text/register_types.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/template.h"
#include "engine/ui/text/component/text.h"
#include "engine/ui/ui_test.h"
#include "ui/text/tag_link_support.h"

namespace {

class TextTypesTest : public uitest::UITest {
 protected:
  TextTypesTest() { qv::RegisterTextTypes(); }
};

TEST_F(TextTypesTest, ATemplateSetsTheMarkedUpSourceAndItsSupportsFormatIt) {
  engine::Canvas* canvas = MakeCanvas(320, 80);
  const engine::Template line("Line", nlohmann::json::parse(R"({"name": "Line", "components": [
      {"type": "RectTransform", "fields": {"sizeDelta": [300, 40]}},
      {"type": "Text", "fields": {"fontSize": 18}},
      {"type": "CustomTagText", "fields": {"_text": "see <Link=home>the guide</Link> now"}},
      {"type": "TagLinkSupport"}, {"type": "TagImageSupport"}, {"type": "TagTimeCountSupport"}]})"));
  engine::GameObject* go = engine().Instantiate(line, canvas->transform());
  Frames(2);
  EXPECT_EQ(go->GetComponent<engine::Text>()->text(), "see the guide now");
  const auto& links = go->GetComponent<qv::QuorvanUI::TagLinkSupport>()->links();
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0].url, u"home");
  EXPECT_EQ(links[0].startIndex, 4);
  EXPECT_EQ(links[0].endIndex, 13);
}

}  // namespace
