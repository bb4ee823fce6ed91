// Setting the canvas UI up in a program: its component types in the type registry (so that
// scene and template documents can carry them) and the software renderer behind frame reads.
// Call once at start-up, before scenes load; both steps are idempotent.
//
// Field values in documents: vectors and colours as arrays, enumerations as integers, rects as
// [x, y, width, height], padding as [left, right, top, bottom], object references as
// {"ref": "<id>"}, sprites, textures and fonts as asset paths of loaded bundles (a path no loaded
// bundle holds leaves the field empty and is logged once), materials as {"shader": "<name>",
// "keywords": [...], "floats": {...}, "colors": {...}}.
#pragma once

namespace engine {

void RegisterEngineUITypes();

// RegisterEngineUITypes and InstallSoftwareRenderer.
void SetUpEngineUI();

}  // namespace engine
