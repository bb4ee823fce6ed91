// Draws a frame of the current engine: every enabled camera in ascending depth (clearing its
// viewport, then its sprite and mesh renderers and the camera and world canvases it sees, by sorting
// order; through its image effects when it has any), then the overlay canvases by sorting order
// on top. A canvas draws its graphics in hierarchy order, each multiplied by the canvas groups
// above it, stencil masks around their children, clipped by rectangle masks; nested canvases
// that override sorting draw as canvases of their own. Main thread only.
#pragma once

#include "engine/assets/texture2d.h"
#include "engine/ui/camera/render_texture.h"

namespace engine {

// The frame as the screen shows it, into `screen` (already cleared to the screen's colour).
void RenderFrame(Texture2D& screen);

// Makes ReadScreenPixels (screenshots, CUtils.CaptureScreenshot, qvclient --screenshot) draw the
// frame with the software renderer. Idempotent; any thread before engines start.
void InstallSoftwareRenderer();

}  // namespace engine
