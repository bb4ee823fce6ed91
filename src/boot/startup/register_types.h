// The program's one type set-up: registers the scene component types of every layer with the
// engine's type registry, so that scenes and templates can name them, and installs the hooks
// through which lower layers reach the layers above them (timer sounds, the device id). Call
// once at start-up, before the first scene loads; the client and the tests share it.
#pragma once

namespace qv {
void RegisterAllTypes();
}
