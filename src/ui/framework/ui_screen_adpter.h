// Adapts one UI rectangle, once, when it is created, to a screen whose aspect ratio is wider
// than the rectangle's reference size: it scales the transform or widens the rectangle (and
// tells a listener), and can shift it sideways by half of the extra width less a per-device
// offset. Screens no wider than the reference are left alone; later screen changes are not
// followed. The device table is shared by every component of one engine. Main thread only.
#pragma once

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/component.h"

namespace qv {

class UIScreenAdpter : public engine::Behaviour {
 public:
  // Device table entries: a device-model fragment and its offset, in the order first added.
  using DeviceOffsets = std::vector<std::pair<std::string, int>>;

  // Maps `key` to `offset` (replacing another offset); the chosen XOffset is not recomputed.
  static void AddSpecialMobileXAdapter(const std::string& key, int offset);
  static const DeviceOffsets& AllSpecialMobileXAdapterOffset();
  // The offset chosen for the running device (0 until a component's entries changed the table).
  static int XOffset();

  // Sets the callback called after a widening.
  void SetAutoWidthListener(std::function<void()> callback) { onAutoWidth = std::move(callback); }

  // The adaptation; an entry whose offset is no decimal integer throws std::invalid_argument and
  // the rectangle is left alone.
  void Awake() override;

  bool AutoWidth = false;       // widen the rectangle (when WidthAutoScale is off)
  bool WidthAutoScale = false;  // scale the transform instead of widening
  bool WHSameScale = false;     // apply the width factor to the height too
  float XAdapterOffset = 0;     // only its sign counts: < 0 shifts left, > 0 right, 0 not at all
  float Width = 1920;           // reference size
  float Height = 1080;
  // "model fragment|offset" entries, merged into the device table at creation.
  std::vector<std::string> SpecialMobileXAdapterOffset;
  std::function<void()> onAutoWidth;

 private:
  // Merges the entries into the table; true when the table changed.
  bool MergeDeviceEntries() const;
};

}  // namespace qv
