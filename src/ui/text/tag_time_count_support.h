// Inline countdowns of a rich text: <TimeCount=unixSeconds fontSize=N/> reserves room for
// "00:00:00" and, after each layout, places a countdown to that UTC time (seconds since
// 1970-01-01) over the placeholder, in the host text's font. Main thread only.
#pragma once

#include <map>
#include <string>

#include "engine/core/gameobject.h"
#include "ui/text/tag_support.h"
#include "ui/widgets/ui_time_counter.h"

namespace qv::QuorvanUI {

class TagTimeCountSupport : public TagSupport {
 public:
  // The countdowns of the last layout, by tag.
  const std::map<TagInfo*, engine::Ref<UITimeCounter>>& counters() const { return _timeCounterMap; }

  void OnDestroy() override;

 protected:
  const char16_t* tagName() const override { return u"TimeCount"; }
  std::u16string OnTagFormatter(TagInfo& tag) override;
  void OnTagLayout(TagInfo& tag, engine::Vector2 position) override;
  void OnGenerateBegin() override { DestroyAllTimeCounters(); }

 private:
  void DestroyAllTimeCounters();
  void MakeCounter(TagInfo& tag, engine::Vector2 position);

  std::map<TagInfo*, engine::Ref<UITimeCounter>> _timeCounterMap;
  engine::TextGenerator counter_measure_;
};

}  // namespace qv::QuorvanUI
