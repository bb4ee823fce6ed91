// The text components as templates carry them: the rich text's source with its markup set on the
// template object, the tag supports listed after it, and the localised text and image.
#include "ui/text/register_types.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/core/template.h"
#include "engine/ui/text/component/text.h"
#include "engine/ui/ui_test.h"
#include "ui/text/tag_link_support.h"
#include "ui/text/text_localizer.h"
#include "ui/text/ui_localize_image.h"
#include "ui/text/ui_localize_text.h"

namespace {

// Checks that the text components can be built from JSON templates with their fields filled in.
// The fixture registers the types in its constructor, before a test parses or instantiates a
// template that names them. Each test then instantiates its template under a canvas, runs two
// frames so that the components can do their work, and reads the results back from the live
// objects.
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
  // Positions count the shown text: "see " takes 0 to 3, and the nine characters of "the guide"
  // take 4 to 12, so the end index is 13.
  EXPECT_EQ(links[0].startIndex, 4);
  EXPECT_EQ(links[0].endIndex, 13);
}

TEST_F(TextTypesTest, ATemplateCarriesTheLocalisedTextsKeyAndTheImagesPathWithItsImageFields) {
  qv::TextLocalizer::Initialize(1);
  std::vector<std::string> asked;
  // The hook is in place before the template is instantiated, so the label can ask at any time
  // from then on. It answers every key with the same word, which appears nowhere in the template,
  // so finding it on the label proves that the text came through here.
  qv::TextLocalizer::OnLocalizeText() = [&](std::string key) {
    asked.push_back(key);
    return std::string("Hallo");
  };
  engine::Canvas* canvas = MakeCanvas(320, 80);
  const engine::Template row("Row", nlohmann::json::parse(R"({"name": "Row", "components": [{"type": "RectTransform"}],
    "children": [
      {"name": "Label", "components": [{"type": "RectTransform"}, {"type": "Text", "fields": {"fontSize": 18}},
        {"type": "UILocalizeText", "fields": {"textKey": "greeting"}}]},
      {"name": "Flag", "components": [{"type": "RectTransform"},
        {"type": "UILocalizeImage", "fields": {"_imagePath": "ui/flag", "_imageExt": ".jpg", "_imageFolder": "flags",
          "color": [1, 0, 0, 1], "raycastTarget": false}}]}]})"));
  engine::GameObject* go = engine().Instantiate(row, canvas->transform());
  Frames(2);
  const auto* label = go->transform()->Find("Label")->gameObject();
  EXPECT_EQ(label->GetComponent<qv::UILocalizeText>()->textKey, "greeting");
  EXPECT_EQ(label->GetComponent<engine::Text>()->text(), "Hallo");
  // Only that a key was asked for is checked, not how often.
  EXPECT_FALSE(asked.empty());
  const auto* flag = go->transform()->Find("Flag")->gameObject()->GetComponent<qv::UILocalizeImage>();
  ASSERT_NE(flag, nullptr);
  EXPECT_EQ(flag->imagePath(), "ui/flag");
  EXPECT_EQ(flag->imageExt(), ".jpg");
  EXPECT_EQ(flag->imageFolder(), "flags");
  // The colour and the raycast flag are set in the same field list as the path, extension and
  // folder, and must arrive along with them.
  EXPECT_EQ(flag->color(), (engine::Color{1, 0, 0, 1}));
  EXPECT_FALSE(flag->raycastTarget());
}

}  // namespace
