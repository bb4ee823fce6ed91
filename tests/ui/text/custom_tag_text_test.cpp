// The rich text on a live canvas: links touched through the event system, inline pictures and
// countdowns placed over their placeholders, hidden placeholder quads, re-layout, bad numbers, and
// one golden chat line.
#include "ui/text/custom_tag_text.h"

#include <gtest/gtest.h>

#include "engine/assets/asset_store.h"
#include "engine/assets/screen_capture.h"
#include "engine/assets/sprite.h"
#include "engine/assets/texture2d.h"
#include "engine/core/facades.h"
#include "engine/ui/images/image.h"
#include "engine/ui/pointer_test.h"
#include "engine/ui/text/unicode/utf16.h"
#include "support/golden.h"
#include "ui/text/tag_data_support.h"
#include "ui/text/tag_image_support.h"
#include "ui/text/tag_link_support.h"
#include "ui/text/tag_time_count_support.h"

namespace {

using namespace engine;
using qv::QuorvanUI::CustomTagText;
using qv::QuorvanUI::TagImageSupport;
using qv::QuorvanUI::TagLinkSupport;
using qv::QuorvanUI::TagTimeCountSupport;
using qv::QuorvanUI::UITimeCounter;

// A round coin: gold inside a circle, clear outside.
Sprite* CoinSprite() {
  auto* t = NewAsset<Texture2D>("coin", 32, 32);
  auto& px = t->pixels();
  for (int y = 0; y < 32; ++y)
    for (int x = 0; x < 32; ++x) {
      // Subtracting 15.5 puts the centre between pixels 15 and 16, so the circle is even on all
      // sides. Pixel (0, 0) gives 480.5, above 15.5 squared (240.25), and stays clear. Pixel (15,
      // 15) gives 0.5 and gets the inner gold, since the rim only starts above 144.
      const float dx = static_cast<float>(x) - 15.5f, dy = static_cast<float>(y) - 15.5f;
      const bool in = dx * dx + dy * dy<15.5f * 15.5f, rim = dx * dx + dy * dy> 12.f * 12.f;
      // Four bytes per pixel, row by row: pixel (1, 0) starts at byte 4 and pixel (0, 1) at byte
      // 128.
      const size_t i = (static_cast<size_t>(y) * 32 + static_cast<size_t>(x)) * 4;
      px[i] = in ? (rim ? 180 : 250) : 0;
      px[i + 1] = in ? (rim ? 120 : 200) : 0;
      px[i + 2] = in ? 20 : 0;
      px[i + 3] = in ? 255 : 0;
    }
  return Sprite::Create(t, {0, 0, 32, 32}, {0.5f, 0.5f});
}

// MakeLine fills the pointers below, and the other helpers read text_ without a check, so each
// test calls MakeLine first. The pointers show the line made last.
class CustomTagTextTest : public uitest::PointerTest {
 protected:
  // A chat line under a root canvas with a raycaster, with every support.
  CustomTagText* MakeLine(Vector2 size = {300, 40}) {
    // The screen size, event system and canvas are set up once. A second call adds another line
    // under the same canvas and points the fields at it.
    if (canvas_ == nullptr) {
      engine().mutable_app().screenWidth = 320;
      engine().mutable_app().screenHeight = 80;
      MakeEventSystem();
      canvas_ = MakeRootCanvas("Canvas");
    }
    text_ = Make<Text>("Line", canvas_->transform(), size);
    text_->set_fontSize(18);
    text_->set_color({0.1f, 0.1f, 0.15f, 1});
    auto* rich = text_->gameObject()->AddComponent<CustomTagText>();
    images_ = text_->gameObject()->AddComponent<TagImageSupport>();
    // The picker captures the fixture and reads coin_ when it is called, so it may be set before
    // coin_ is. Every name but "coin" yields null, which stands for a missing sprite.
    images_->spritePicker = [this](const std::string& name) { return name == "coin" ? coin_ : nullptr; };
    links_ = text_->gameObject()->AddComponent<TagLinkSupport>();
    counters_ = text_->gameObject()->AddComponent<TagTimeCountSupport>();
    coin_ = CoinSprite();
    return rich;
  }
  // The screen point at the middle of formatted character `index`.
  Vector2 ScreenPointOf(int index) {
    // The index counts characters of the formatted text, not of the markup, and is not range
    // checked. A frame must have run since SetText, or the generator does not hold the new layout.
    const TextGenerator& g = text_->cachedTextGenerator();
    const UICharInfo& c = g.characters()[static_cast<size_t>(index)];
    const float h = static_cast<float>(g.lines()[0].height);
    const Vector3 world =
        text_->transform()->TransformPoint({c.cursorPos.x + c.charWidth / 2, c.cursorPos.y - h / 2, 0});
    return {world.x, world.y};
  }
  std::vector<GameObject*> ChildrenNamed(const std::string& name) {
    std::vector<GameObject*> out;
    for (int i = 0; i < text_->transform()->childCount(); ++i) {
      GameObject* go = text_->transform()->GetChild(i)->gameObject();
      // A destroyed picture may still be listed as a child, so it is left out, or the counts after
      // a re-layout would include old pictures.
      if (go->name() == name && !go->destroyed()) out.push_back(go);
    }
    return out;
  }

  Canvas* canvas_ = nullptr;
  Text* text_ = nullptr;
  TagImageSupport* images_ = nullptr;
  TagLinkSupport* links_ = nullptr;
  TagTimeCountSupport* counters_ = nullptr;
  Sprite* coin_ = nullptr;
};

TEST_F(CustomTagTextTest, ALinkIsTouchedOnItsCharactersOnly) {
  CustomTagText* rich = MakeLine();
  rich->SetText(u"ab<Link=x>cd</Link>ef");
  Frames(1);
  EXPECT_EQ(text_->text(), "abcdef");
  ASSERT_EQ(links_->links().size(), 1u);
  // The range is half open and counts formatted characters: "ab" takes 0 and 1, "cd" takes 2 and
  // 3, and 4 is already the "e".
  EXPECT_EQ(links_->links()[0].startIndex, 2);
  EXPECT_EQ(links_->links()[0].endIndex, 4);
  std::vector<std::string> events;
  // Makes one listener per event kind, each adding an entry such as "down:d:x": kind, touched
  // character, link value. The listeners hold the list by reference, so it has to outlive the
  // gestures.
  auto record = [&](const char* what) {
    return [&events, what](const TagLinkSupport::HyperClickEventData& d) {
      events.push_back(std::string(what) + ":" + utf16::ToUtf8(std::u16string(1, d.charValue)) + ":" +
                       utf16::ToUtf8(d.linkInfo.url));
    };
  };
  links_->onDown().AddListener(record("down"));
  links_->onUp().AddListener(record("up"));
  links_->onClick().AddListener(record("click"));
  // Character 3 is the "d", the last one inside the link. The expected list fixes the order as
  // well: down, then up, then click.
  Gesture({ScreenPointOf(3)});
  EXPECT_EQ(events, (std::vector<std::string>{"down:d:x", "up:d:x", "click:d:x"}));
  events.clear();
  Gesture({ScreenPointOf(4)});  // "e", just after the link
  EXPECT_TRUE(events.empty());
}

TEST_F(CustomTagTextTest, PicturesArePlacedOverTheirPlaceholdersAndReplacedOnReLayout) {
  CustomTagText* rich = MakeLine();
  rich->SetText(u"a<Image=coin width=20 height=30/>b<Image=coin/><Image=none/><Image/>");
  Frames(1);
  // The quad's size is the picture's height and its width is a ratio: 20 / 30 = 0.6666667. The 34
  // characters compared stop at the "<" of the second placeholder, whose numbers depend on the
  // font.
  EXPECT_EQ(text_->text().substr(0, 34), "a<quad size=30 width=0.6666667/>b<");
  const std::vector<GameObject*> images = ChildrenNamed("Image");
  ASSERT_EQ(images.size(), 2u);  // "none" has no sprite; the last has no source (logged)
  EXPECT_TRUE(log_.Contains("source needed for <image>"));
  auto* first = static_cast<RectTransform*>(images[0]->transform());
  EXPECT_VEC2_NEAR(first->sizeDelta(), 20, 30);
  // With the pivot in the lower left corner, localPosition is that corner itself and can be
  // compared with a vertex directly.
  EXPECT_VEC2_NEAR(first->pivot(), 0, 0);
  // On the placeholder's box: its lower left corner is the quad's last vertex.
  const UIVertex& corner = text_->cachedTextGenerator().verts()[4 * 1 + 3];
  // Each character has four vertices. The "a" owns 0 to 3 and the placeholder 4 to 7, so vertex 7
  // is its lower left corner and vertex 5 lies on its upper edge, 30 higher.
  EXPECT_VEC3_NEAR(first->localPosition, corner.position.x, corner.position.y, 0);
  EXPECT_NEAR(text_->cachedTextGenerator().verts()[4 * 1 + 1].position.y - corner.position.y, 30, 1e-3);
  EXPECT_EQ(images[0]->GetComponent<Image>()->sprite(), coin_);
  EXPECT_FALSE(images[0]->GetComponent<Image>()->raycastTarget());
  // Without a size: an "l" high, square as the sprite.
  auto* second = static_cast<RectTransform*>(images[1]->transform());
  EXPECT_GT(second->sizeDelta().y, 10);
  EXPECT_NEAR(second->sizeDelta().x, second->sizeDelta().y, 1e-3);

  // The placeholders draw nothing: their quads' texture coordinates are 0.
  Canvas::ForceUpdateCanvases();
  const Mesh& mesh = *text_->canvasRenderer()->mesh();
  // These are again vertices 4 to 7, the first picture's placeholder, now in the mesh handed to
  // the renderer.
  for (int k = 0; k < 4; ++k) EXPECT_EQ(mesh.uv0[4 + k], Vector4{}) << k;

  // Two pictures become one and then none. An exact count of 1 shows that the old pictures went
  // and were not merely joined by a new one.
  rich->SetText(u"only <Image=coin/>");
  Frames(1);
  EXPECT_EQ(ChildrenNamed("Image").size(), 1u);
  rich->SetText(u"none");
  Frames(1);
  EXPECT_TRUE(ChildrenNamed("Image").empty());
}

TEST_F(CustomTagTextTest, ABadNumberCountsAsZeroAndTheTextIsShown) {
  CustomTagText* rich = MakeLine();
  rich->SetText(u"x<Image=coin width=wide height=20/>y");
  Frames(1);
  // The unreadable width counts as 0, and a width of 0 falls back to the height, so the ratio is
  // 20 / 20 = 1.
  EXPECT_EQ(text_->text(), "x<quad size=20 width=1/>y");
  EXPECT_TRUE(log_.Contains("width \"wide\" is not a number"));
  // The count is taken after the first layout and compared with itself three frames later, so the
  // test does not depend on how many warnings one layout logs.
  const size_t warnings = log_.Count("is not a number");
  Frames(3);  // formatted once: nothing is tried again
  EXPECT_EQ(log_.Count("is not a number"), warnings);
}

TEST_F(CustomTagTextTest, ACountdownTicksOverItsPlaceholder) {
  CustomTagText* rich = MakeLine();
  const int64_t target = Time::UtcNowMilliseconds() + 90000;
  // Writes the milliseconds as seconds with three decimals. Adding 1000 and dropping the first
  // digit keeps leading zeros: 7 ms becomes 1007 and then "007", where a bare "7" would read as
  // 0.7 s.
  const std::string seconds = std::to_string(target / 1000) + "." + std::to_string(1000 + target % 1000).substr(1);
  rich->SetText(u"ends in <TimeCount=" + utf16::FromUtf8(seconds) + u" fontSize=14/>!<TimeCount/>");
  Frames(1);
  EXPECT_TRUE(log_.Contains("targetTime needed for <TimeCount>"));
  // The second tag has no target time, so it is logged and gets no counter.
  ASSERT_EQ(counters_->counters().size(), 1u);
  UITimeCounter* counter = counters_->counters().begin()->second.get();
  ASSERT_NE(counter, nullptr);
  Text* shown = counter->GetComponent<Text>();
  EXPECT_EQ(shown->fontSize(), 14);
  EXPECT_EQ(shown->alignment(), TextAnchor::LowerLeft);
  // Laid out a frame after the target was written: 89.98 seconds remain, shown at once.
  EXPECT_EQ(shown->text(), "00:01:29");
  // One frame of a whole second takes 89.98 down to 88.98, shown as 88 whole seconds. The thirty
  // frames after it leave 58.98, shown as 58.
  Frames(1, 1.0);
  EXPECT_EQ(shown->text(), "00:01:28");
  Frames(30, 1.0);
  EXPECT_EQ(shown->text(), "00:00:58");
}

TEST_F(CustomTagTextTest, DataSupportRegistersNothingAndItsTagsStayText) {
  CustomTagText* rich = MakeLine();
  auto* data = text_->gameObject()->AddComponent<qv::QuorvanUI::TagDataSupport>();
  data->urlLoader = [](const std::string& kind, const std::string& key) { return kind + ":" + key; };
  rich->SetText(u"<Data=x/> and <Link=u/>");
  Frames(1);
  // The Link tag has no content and so shows its value, "u", while the Data tag comes out exactly
  // as it was written.
  EXPECT_EQ(text_->text(), "<Data=x/> and u");
  EXPECT_EQ(data->urlLoader("item", "7"), "item:7");
}

TEST_F(CustomTagTextTest, GoldenChatLine) {
  CustomTagText* rich = MakeLine({300, 40});
  // The page covers the 320 by 80 screen. As first sibling it is drawn before the text and so lies
  // behind it.
  auto* page = Make<Image>("Page", canvas_->transform(), {320, 80});
  page->set_color({0.96f, 0.95f, 0.9f, 1});
  page->transform()->SetAsFirstSibling();
  // The link sits inside a colour tag, so the picture also covers a handled tag nested in one that
  // the formatter passes through.
  rich->SetText(
      u"<color=#2060a0>Ann:</color> got <Image=coin/> from <color=#c03020><Link=item:7 >the sword</Link></color>!");
  Frames(1);
  qvtest::ExpectGolden("chat_line", *ReadScreenPixels(), QV_GOLDEN_DIR, QV_GOLDEN_OUT);
}

}  // namespace
