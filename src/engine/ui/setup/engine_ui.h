// Setting the canvas UI up in a program: its component types in the type registry (so that
// scene and template documents can carry them) and the software renderer behind frame reads.
// Call once at start-up, before scenes load; both steps are idempotent.
//
// Field values in documents: vectors and colours as arrays, enumerations as integers, rects as
// [x, y, width, height], padding as [left, right, top, bottom], object references as
// {"ref": "<id>"}, sprites, textures and fonts as asset paths of loaded bundles (a path no loaded
// bundle holds leaves the field empty and is logged once), materials as {"shader": "<name>",
// "keywords": [...], "floats": {...}, "colors": {...}}. Engine events (a button's "onClick", the
// controls' "onValueChanged", an event trigger's callbacks) are arrays of persistent calls
// (engine/core/engine_event.h); a control's "colors" is an object of its ColorBlock's fields by
// name, its "spriteState" one of sprite paths, its "animationTriggers" one of trigger names; an
// event trigger's "triggers" is [{"eventID": <EventTriggerType>, "callback": [calls]}].
#pragma once

namespace engine {

void RegisterEngineUITypes();

// RegisterEngineUITypes and InstallSoftwareRenderer.
void SetUpEngineUI();

}  // namespace engine
