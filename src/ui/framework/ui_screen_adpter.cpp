/*
 * Awake merges the component's entries into the shared device table, picks the running device's
 * offset again if the table changed, and then resizes, scales or shifts the rectangle. The order
 * matters because the shift reads the offset through XOffset. The table and the chosen offset live
 * in one DeviceTable per engine, so a component without entries still uses what earlier ones
 * brought in.
 */
#include "ui/framework/ui_screen_adpter.h"

#include <algorithm>
#include <charconv>
#include <stdexcept>
#include <string_view>

#include "engine/core/engine.h"
#include "engine/core/facades.h"
#include "engine/ui/rect/rect_transform.h"

namespace qv {

namespace {

struct DeviceTable {
  explicit DeviceTable(engine::Engine&) {}
  UIScreenAdpter::DeviceOffsets offsets;
  int xOffset = 0;
};
DeviceTable& Table() { return engine::Engine::Current().Module<DeviceTable>(); }

// Sets `key` to `offset`; true when that changed the table.
bool SetOffset(const std::string& key, int offset) {
  auto& offsets = Table().offsets;
  auto it = std::find_if(offsets.begin(), offsets.end(), [&](const auto& entry) { return entry.first == key; });
  if (it == offsets.end()) {
    offsets.emplace_back(key, offset);
    return true;
  }
  // An unchanged value reports false, so many components with the same entries cause one choice of
  // offset, not one each.
  if (it->second == offset) return false;
  it->second = offset;
  return true;
}

// A decimal integer, optionally signed and surrounded by blanks.
int ParseOffset(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  // std::from_chars accepts neither leading blanks nor a plus sign, so both are removed first: "
  // +80 " gives 80.
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  int value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The end check rejects trailing text such as "80px", and the error code covers values too large
  // for an int.
  if (text.empty() || error != std::errc() || end != text.data() + text.size())
    throw std::invalid_argument("UIScreenAdpter: device offset \"" + std::string(text) + "\" is not a decimal integer");
  return value;
}

// The first key, in the order added, that occurs in the device model and maps above 0.
int ChooseOffset() {
  const std::string& model = engine::Engine::Current().app().deviceModel;
  // With the entries (Ab, 0) and (Ab1, 40), the model "Ab12" gets 40: the first key matches but
  // its zero offset is passed over. The match is case-sensitive.
  for (const auto& [key, offset] : Table().offsets)
    if (offset > 0 && model.find(key) != std::string::npos) return offset;
  return 0;
}

}  // namespace

void UIScreenAdpter::AddSpecialMobileXAdapter(const std::string& key, int offset) { SetOffset(key, offset); }

const UIScreenAdpter::DeviceOffsets& UIScreenAdpter::AllSpecialMobileXAdapterOffset() { return Table().offsets; }

int UIScreenAdpter::XOffset() { return Table().xOffset; }

bool UIScreenAdpter::MergeDeviceEntries() const {
  bool changed = false;
  for (const std::string& entry : SpecialMobileXAdapterOffset) {
    const size_t bar = entry.find('|');
    // An entry without a bar, or with more than one, is skipped silently; "Ab1|40" maps Ab1 to 40.
    if (bar == std::string::npos || entry.find('|', bar + 1) != std::string::npos) continue;
    // The compound assignment evaluates its right side even when changed is already true, so later
    // entries are still stored.
    changed |= SetOffset(entry.substr(0, bar), ParseOffset(std::string_view(entry).substr(bar + 1)));
  }
  return changed;
}

void UIScreenAdpter::Awake() {
  if (MergeDeviceEntries()) Table().xOffset = ChooseOffset();
  auto* rect = dynamic_cast<engine::RectTransform*>(transform());
  if (rect == nullptr) return;
  if (XAdapterOffset != 0) {
    // A zero size means unset: a shifted rectangle falls back to 1920 by 1080, an unshifted one to
    // its own current size.
    if (Width == 0) Width = 1920;
    if (Height == 0) Height = 1080;
  } else {
    if (Width == 0) Width = rect->rect().width;
    if (Height == 0) Height = rect->rect().height;
  }
  const float screenWidth = static_cast<float>(engine::Screen::width());
  const float screenHeight = static_cast<float>(engine::Screen::height());
  // Written as a negation so that a ratio that is not a number, as from a 0 by 0 screen, also
  // leaves the rectangle alone.
  if (!(screenWidth / screenHeight > Width / Height)) return;

  // The width the reference height has at the screen's aspect ratio.
  const float adaptedWidth = screenWidth / (screenHeight / Height);
  // With a 2400 by 1080 screen and a 1920 by 1080 reference, adaptedWidth is 2400 and the factor
  // 1.25.
  const float factor = adaptedWidth / Width;
  const float heightFactor = WHSameScale ? factor : 1.0f;
  if (WidthAutoScale) {
    rect->localScale.x *= factor;
    rect->localScale.y *= heightFactor;
  } else if (AutoWidth) {
    // Both sizes are read before either is set, so the height does not depend on the new width.
    const float width = rect->rect().width * factor;
    const float height = rect->rect().height * heightFactor;
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, width);
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Vertical, height);
    if (onAutoWidth) onAutoWidth();
  }
  if (XAdapterOffset != 0) {
    // In the same example half the extra width is 240; a device offset of 40 leaves a shift of
    // 200.
    const float shift = (adaptedWidth - Width) * 0.5f - static_cast<float>(XOffset());
    rect->localPosition.x += XAdapterOffset < 0 ? -shift : shift;
  }
}

}  // namespace qv
