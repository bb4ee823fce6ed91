// A simulated Android SDK written down as JSON, so that the client program can boot on a
// scripted device (the demo does):
//
//   {"classes": {"com.example.Store": {
//      "lenient": true,                                  // methods not listed answer empty values
//      "methods": {"buy(Ljava/lang/String;)Z": {         // name and JNI signature
//          "result": true,                               // of the signature's result kind
//          "answers": [{"target": "GameSDK", "receiver": "OnBought", "text": "{0} bought"}]}}}}}
//
// An answer's text may name the call's arguments as {0}, {1}, ... (their text forms); answers
// arrive as platform result messages from the next frame on. Main thread only.
#pragma once

#include <nlohmann/json.hpp>

#include "engine/android/android_simulator.h"

namespace engine {

// Defines the classes and methods of `script` on `simulator`. Throws std::invalid_argument,
// naming the place, for a script of another shape; what was defined before stays.
void LoadSimulatedSdk(AndroidSimulator& simulator, const nlohmann::json& script);

}  // namespace engine
