/*
 * Reserves a placeholder for each countdown tag and puts a live counter object over it after the
 * layout. The formatter sizes the placeholder from the tag or from a measured sample; the layout
 * step then parses the tag's numbers and builds the counter. The counters are kept by tag and
 * destroyed before the next layout or with the component.
 */
#include "ui/text/tag_time_count_support.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "engine/core/log.h"
#include "engine/ui/rect/rect_transform.h"
#include "engine/ui/text/unicode/utf16.h"
#include "services/logging/qv_debug.h"

namespace qv::QuorvanUI {

namespace {

constexpr std::u16string_view kSample = u"00:00:00";

// The whole text has to be one finite number: "12s", an empty text, "inf" and a leading space all
// throw.
double ParseNumber(const std::u16string& text, const char* what) {
  const std::string s = engine::utf16::ToUtf8(text);
  double out = 0;
  const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(out)) {
    throw std::invalid_argument(std::string(what) + " \"" + s + "\" is not a number");
  }
  return out;
}

}  // namespace

void TagTimeCountSupport::OnDestroy() {
  TagSupport::OnDestroy();
  DestroyAllTimeCounters();
}

std::u16string TagTimeCountSupport::OnTagFormatter(TagInfo& tag) {
  const engine::Vector2 sample = MeasureSample(kSample);
  // A size of 0 means the tag gave none, and the sample's size is used.
  const float height = tag.height() != 0 ? tag.height() : sample.y;
  const float width = tag.width() != 0 ? tag.width() : sample.x;
  return Quad(tag, width, height);
}

void TagTimeCountSupport::OnTagLayout(TagInfo& tag, engine::Vector2 position) {
  if (!tag.tagValue || tag.tagValue->empty()) {
    QVDebug::LogError("targetTime needed for <TimeCount>", "QVDebug");
    return;
  }
  // Caught per tag, so a malformed number costs only its own countdown and the remaining tags are
  // still laid out.
  try {
    MakeCounter(tag, position);
  } catch (const std::exception& e) {
    engine::Debug::LogException(e.what());
  }
}

void TagTimeCountSupport::MakeCounter(TagInfo& tag, engine::Vector2 position) {
  engine::Text* host = tagText()->uiText();
  if (host == nullptr) return;
  float height = tag.height(), width = tag.width();
  const std::optional<std::u16string> fontSizeText = tag.TryGet(u"fontSize");
  const double fontSize = fontSizeText ? ParseNumber(*fontSizeText, "fontSize") : host->fontSize();
  // 20 and 20.0 pass, 18.5 throws. Both numbers are checked before the object is created, so a bad
  // tag leaves no half-built object behind.
  if (fontSize != std::floor(fontSize)) throw std::invalid_argument("fontSize is not an integer");
  const double target = ParseNumber(*tag.tagValue, "targetTime");

  engine::GameObject* go = engine::Engine::Current().CreateGameObject("", transform());
  auto* rt = go->AddComponent<engine::RectTransform>();
  auto* text = go->AddComponent<engine::Text>();
  text->set_font(host->font());
  // The clamp also keeps the cast within int: 0 becomes 1 and 5000 becomes 1000.
  text->set_fontSize(static_cast<int>(std::clamp(fontSize, 1.0, 1000.0)));
  text->set_alignment(engine::TextAnchor::LowerLeft);
  auto* counter = go->AddComponent<UITimeCounter>();
  // Measured again with the counter's own font size, which may differ from the host's size used by
  // the formatter.
  const engine::TextGenerationSettings settings = text->GetGenerationSettings({1000, 1000});
  if (height == 0) height = counter_measure_.GetPreferredHeight(kSample, settings) / text->pixelsPerUnit();
  if (width == 0) width = counter_measure_.GetPreferredWidth(kSample, settings) / text->pixelsPerUnit();
  rt->set_sizeDelta({width, height});
  const double now = static_cast<double>(engine::Time::UtcNowMilliseconds()) / 1000.0;
  // Subtracted in double and narrowed afterwards: near 1.7 billion seconds a float steps by 128,
  // while a difference such as 60 stays exact. A target in the past gives a negative total.
  counter->set_totalTime(static_cast<float>(target - now));
  counter->Begin();
  // With the pivot in the lower left corner, the position set below is that corner.
  rt->set_pivot({0, 0});
  rt->localScale = {1, 1, 1};
  rt->localPosition = {position.x, position.y, 0};
  _timeCounterMap[&tag] = counter;
}

void TagTimeCountSupport::DestroyAllTimeCounters() {
  // A counter that is already gone leaves an empty reference and is skipped.
  for (auto& [tag, counter] : _timeCounterMap)
    if (counter) engine::Engine::Current().Destroy(counter->gameObject());
  _timeCounterMap.clear();
}

}  // namespace qv::QuorvanUI
