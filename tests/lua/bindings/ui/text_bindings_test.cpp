// The rich-text services' bound types: their member counts, and scripts that filter words,
// switch the language of registered texts and images, and run a countdown.
#include <gmock/gmock.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/gameobject.h"
#include "engine/luart/lua_stack.h"
#include "engine/ui/rect/rect_transform.h"
#include "engine/ui/setup/engine_ui.h"
#include "engine/ui/text/component/text.h"
#include "lua/bindings/bind_lists.h"
#include "support/lua_fixture.h"
#include "support/lua_surface.h"
#include "ui/text/forbid_filter.h"
#include "ui/text/image_localizer.h"
#include "ui/text/text_localizer.h"
#include "ui/text/ui_localize_image.h"
#include "ui/text/ui_localize_text.h"
#include "ui/widgets/ui_time_counter.h"

namespace {

using luatest::Surface;
using luatest::SurfaceOf;
using testing::HasSubstr;

// Runs the word filter, the text and image localisers and the countdown from Lua, and compares
// what scripts see with the state of the C++ components. Objects are made in C++ and reach a
// script through SetGlobal, while localised texts and images also register themselves with their
// localiser. Scripts then install the callbacks and trigger a refresh, and the tests count the
// calls in Lua tables. Expected errors go through Try, so that a raised message can be matched
// instead of failing the script.
class TextBindingsTest : public luatest::LuaTest {
 protected:
  TextBindingsTest() {
    engine::SetUpEngineUI();
    engine::LuaEnvironmentOptions options;
    options.registrars = qv::AllBindLists();
    Start(options);
  }
  // Gives "" when the call succeeds, else the error message. The call is pasted into a Lua
  // function run under pcall, so a raised error still lets the chunk finish. It has to be valid
  // Lua: a chunk that does not compile leaves okText and err from the previous Try in place.
  std::string Try(const std::string& call) {
    EXPECT_TRUE(Run("local ok, e = pcall(function() " + call + " end) okText = tostring(ok) err = tostring(e)"));
    return Eval("okText") == "true" ? "" : Eval("err");
  }
  template <class T>
  void SetGlobal(const char* name, const T& value) {
    engine::LuaPush(L(), value);
    lua_setglobal(L(), name);
  }
  // A localised image under a new object, set up before it is enabled, as a template's is.
  qv::UILocalizeImage* MakeLocalizedImage(const std::string& path, const std::string& folder) {
    engine::GameObject* go = engine().CreateGameObject("Picture");
    go->AddComponent<engine::RectTransform>();
    go->SetActive(false);
    auto* image = go->AddComponent<qv::UILocalizeImage>();
    image->set_imagePath(path);
    image->set_imageFolder(folder);
    go->SetActive(true);
    return image;
  }
  // A localised text under a new object "Label".
  qv::UILocalizeText* MakeLocalizedText(const std::string& key) {
    engine::GameObject* go = engine().CreateGameObject("Label");
    go->AddComponent<engine::RectTransform>();
    go->AddComponent<engine::Text>();
    // Switched off while the component is added, so that textKey is in place by the time the
    // object is enabled. The Text is added first, as the localised text writes into it.
    go->SetActive(false);
    auto* t = go->AddComponent<qv::UILocalizeText>();
    t->textKey = key;
    go->SetActive(true);
    return t;
  }
};

TEST_F(TextBindingsTest, EveryBoundTypeHasTheMembersOfItsScriptInterface) {
  using qv::QuorvanUI::UITimeCounter;
  EXPECT_EQ((SurfaceOf<std::shared_ptr<qv::ForbidFilter>, void>(L())), (Surface{0, 7, 1, 0}));
  EXPECT_EQ((SurfaceOf<qv::UILocalizeImage, engine::Image>(L())), (Surface{0, 0, 4, 4}));
  EXPECT_EQ(SurfaceOf<qv::ImageLocalizer>(L()), (Surface{7, 0, 3, 3}));
  EXPECT_EQ(SurfaceOf<qv::UILocalizeText>(L()), (Surface{0, 0, 3, 2}));
  EXPECT_EQ(SurfaceOf<qv::TextLocalizer>(L()), (Surface{6, 1, 2, 2}));
  EXPECT_EQ(SurfaceOf<UITimeCounter>(L()), (Surface{0, 3, 8, 5}));
  EXPECT_EQ(Try("return ForbidFilter()"), "");
  EXPECT_EQ(Try("return UILocalizeImage()"), "");
  for (const char* none : {"ImageLocalizer", "UILocalizeText", "TextLocalizer", "QuorvanUI.UITimeCounter"})
    EXPECT_THAT(Try(std::string("return ") + none + "()"), HasSubstr("has no constructor")) << none;
}

TEST_F(TextBindingsTest, ScriptsFillAFilterAndMaskWords) {
  // The second list holds fillers that a match skips: with "." and " " in it, "b.a d" counts as
  // "bad", and GetForbidWord returns it with its fillers. " evil " was given with spaces, yet
  // "evil" at the end of the text is masked by four stars, the space before it kept. A filter from
  // the constructor has its own words, so "bad" means nothing to it.
  ASSERT_TRUE(Run(R"(
    local f = ForbidFilter.INSTANCE
    f:Init({"bad", " evil "}, {".", " ", "ab", 7})
    hit = f:CheckForbidWord("so b.a d", 0)
    word = f:GetForbidWord("xb.a dy", 0, "")
    masked = f:ReplaceForbidWord("bad and evil", "*", true)
    filler = f:IsEmptyWord(".")
    own = ForbidFilter()
    own:Init({"x"})
    separate = own:CheckForbidWord("bad", 0)
    f:Reset()
    after = f:CheckForbidWord("bad", 0)
  )"));
  EXPECT_EQ(Eval("hit"), "true");
  EXPECT_EQ(Eval("word"), "b.a d");
  EXPECT_EQ(Eval("masked"), "*** and ****");
  EXPECT_EQ(Eval("filler"), "true");
  EXPECT_EQ(Eval("separate"), "false");
  EXPECT_EQ(Eval("after"), "false");
  // Bad arguments raise Lua errors: a filler given twice, a nil word list and a nil text to check.
  EXPECT_THAT(Try("ForbidFilter.INSTANCE:InitEmptyWord({'.', '.'})"), HasSubstr("listed twice"));
  EXPECT_THAT(Try("ForbidFilter.INSTANCE:Init(nil)"), HasSubstr("is nil"));
  EXPECT_THAT(Try("ForbidFilter.INSTANCE:CheckForbidWord(nil, 0)"), HasSubstr("checkWord is nil"));
  EXPECT_EQ(qv::ForbidFilter::INSTANCE()->CheckForbidWord("bad", 0), false);
}

TEST_F(TextBindingsTest, ALanguageSwitchReLocalisesEveryRegisteredText) {
  ASSERT_TRUE(Run("TextLocalizer.Initialize(1)"));
  qv::UILocalizeText* hello = MakeLocalizedText("hello");
  qv::UILocalizeText* bye = MakeLocalizedText("bye");
  SetGlobal("hello", hello);
  // The callback already reads the new language while texts are being refreshed, hence "hello@2".
  // The second switch to 2 asks for no text again, so asked stays at two entries, but
  // OnRefreshAllText still runs, which makes refreshed 2.
  ASSERT_TRUE(Run(R"(
    asked = {}
    refreshed = 0
    TextLocalizer.RefreshAllText(3)  -- no callback yet: nothing changes
    before = TextLocalizer.GetLanguageType()
    TextLocalizer.OnLocalizeText = function(key)
      asked[#asked + 1] = key
      return key .. "@" .. TextLocalizer.GetLanguageType()
    end
    TextLocalizer.OnRefreshAllText = function() refreshed = refreshed + 1 end
    TextLocalizer.RefreshAllText(2)
    TextLocalizer.RefreshAllText(2)  -- every text shows 2 already
    shown = hello.uiText.text
    lang = hello.languageType
  )"));
  EXPECT_EQ(Eval("before"), "1");
  EXPECT_EQ(Eval("table.concat(asked, ',')"), "hello,bye");
  EXPECT_EQ(Eval("refreshed"), "2");
  EXPECT_EQ(Eval("shown"), "hello@2");
  EXPECT_EQ(Eval("lang"), "2");
  EXPECT_EQ(bye->uiText()->text(), "bye@2");

  // A disabled text is left out, and brought up to date when enabled again.
  bye->gameObject()->SetActive(false);
  ASSERT_TRUE(Run("TextLocalizer.RefreshAllText(4)"));
  EXPECT_EQ(Eval("table.concat(asked, ',')"), "hello,bye,hello");
  bye->gameObject()->SetActive(true);
  EXPECT_EQ(bye->uiText()->text(), "bye@4");

  // Destroying the localiser clears the callbacks: a new one localises nothing until they are set.
  engine().DestroyImmediate(qv::TextLocalizer::INSTANCE()->gameObject());
  ASSERT_TRUE(
      Run("TextLocalizer.Initialize(5) TextLocalizer.RefreshAllText(6) after = TextLocalizer.GetLanguageType()"));
  EXPECT_EQ(Eval("after"), "5");
  // Three entries from the switches to 2 and 4, plus one for "bye" when it was enabled again; the
  // new localiser added none.
  EXPECT_EQ(Eval("#asked"), "4");
}

TEST_F(TextBindingsTest, ImagesAreLocalisedAtStartOnlyInAnotherLanguageThanTheTemplates) {
  ASSERT_TRUE(Run(R"(
    asked = {}
    ImageLocalizer.Initialize(1)
    ImageLocalizer.INSTANCE.defaultLanguageType = 1
    ImageLocalizer.OnLocalizeImage = function(path, ext, folder)
      asked[#asked + 1] = path .. ext .. "|" .. folder
      return {path, "_l" .. ImageLocalizer.GetLanguageType()}
    end
  )"));
  // An image checks its language at start, so a frame has to pass before the count means anything.
  MakeLocalizedImage("ui/flag", "flags");
  Frames(1);
  EXPECT_EQ(Eval("#asked"), "0") << "default 1, current 1: never";
  ASSERT_TRUE(Run("ImageLocalizer.RefreshAllImage(2)"));
  EXPECT_EQ(Eval("table.concat(asked, ',')"), "ui/flag.png|flags");
  // The current language is now 2 and the default is 1, so this image is localised at start
  // without a refresh. Its folder is empty, which leaves nothing after the bar.
  SetGlobal("img", MakeLocalizedImage("ui/banner", ""));
  Frames(1);
  EXPECT_EQ(Eval("table.concat(asked, ',')"), "ui/flag.png|flags,ui/banner.png|") << "once, at start";
  EXPECT_EQ(Eval("img.languageType"), "2");
  // Neither "ui/banner_l2.png" nor "ui/banner.png" exists, nor can it be downloaded.
  EXPECT_TRUE(log_.Contains("Image Not Found [ui/banner]"));
  // The callback has to return a path and a suffix; an empty table makes the refresh raise an
  // error.
  ASSERT_TRUE(Run("ImageLocalizer.OnLocalizeImage = function() return {} end"));
  EXPECT_THAT(Try("ImageLocalizer.RefreshAllImage(3)"), HasSubstr("gave no {image path, language suffix}"));
  EXPECT_EQ(Eval("type(UILocalizeImage())"), "userdata");
}

TEST_F(TextBindingsTest, ScriptsRunACountdown) {
  engine::GameObject* go = engine().CreateGameObject("Counter");
  go->AddComponent<engine::RectTransform>();
  engine::Text* text = go->AddComponent<engine::Text>();
  auto* counter = go->AddComponent<qv::QuorvanUI::UITimeCounter>();
  SetGlobal("counter", counter);
  // No frame has run since the counter was added, so autoBegin is off before it could matter and
  // the script's Begin starts the clock. Begin writes the text at once: {0} becomes the time,
  // wrapped in the colour tag, with red (1, 0, 0, 1) as FF0000FF.
  ASSERT_TRUE(Run(R"(
    done = 0
    counter.autoBegin = false
    counter:SetTimeColor(Color(1, 0, 0, 1))
    counter.enableTimeColor = true
    counter.baseString = "ends in {0}!"
    counter.totalTime = 2
    counter.onCompleted:AddListener(function() done = done + 1 end)
    counter:Begin()
    colour = counter.timeColor.r
  )"));
  EXPECT_EQ(text->text(), "ends in <color=#FF0000FF>00:00:02</color>!");
  EXPECT_EQ(Eval("colour"), "1.0");
  // Three steps of 1.0 against a total of 2 take the remaining time below zero. The text still
  // stops at 00:00:00, and onCompleted fires once.
  Frames(3, 1.0);
  EXPECT_EQ(Eval("done"), "1");
  EXPECT_EQ(text->text(), "ends in <color=#FF0000FF>00:00:00</color>!");
  EXPECT_EQ(Eval("counter:GetRemainSeconds() < 0"), "true");
  // Assigning nil from Lua leaves the counter with an event that has no listeners, so C++ can
  // still call onCompleted().
  ASSERT_TRUE(Run("counter.onCompleted = nil"));
  EXPECT_EQ(counter->onCompleted().runtimeListenerCount(), 0);
}

}  // namespace
