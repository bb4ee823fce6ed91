// The row template of the log console's suites and benchmark: 200 x 20, the four shown children
// (type, time, message and the trace block, each a text that takes no rays; the trace sized to its text) and the "item" child, an image over the
// whole row that takes the presses.
#pragma once

#include <string>

#include <nlohmann/json.hpp>

namespace logconsoletest {

inline nlohmann::json ConsoleRowDocument() {
  const auto text = [](const std::string& name, const std::string& id) {
    return nlohmann::json{{"name", name},
                          {"id", id},
                          {"components",
                           {{{"type", "RectTransform"}, {"fields", {{"sizeDelta", {50, 20}}}}},
                            {{"type", "Text"}, {"fields", {{"raycastTarget", false}}}}}}};
  };
  nlohmann::json trace = text("Trace", "trace");
  trace["components"].push_back({{"type", "ContentSizeFitter"}, {"fields", {{"verticalFit", 2}}}});
  nlohmann::json refs = nlohmann::json::array();
  for (const char* id : {"type", "time", "message", "trace"}) refs.push_back({{"ref", id}});
  nlohmann::json press = {
      {"name", "item"},
      {"components",
       {{{"type", "RectTransform"}, {"fields", {{"anchorMin", {0, 0}}, {"anchorMax", {1, 1}}, {"sizeDelta", {0, 0}}}}},
        {{"type", "Image"}}}}};
  return {{"name", "LogRow"},
          {"components",
           {{{"type", "RectTransform"}, {"fields", {{"sizeDelta", {200, 20}}}}},
            {{"type", "UILoopListViewItem"}, {"fields", {{"_children", refs}}}}}},
          {"children", {text("Type", "type"), text("Time", "time"), text("Message", "message"), trace, press}}};
}

}  // namespace logconsoletest
