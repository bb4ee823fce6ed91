// Connects the layers below the Lua host to it: the utilities' full collection also collects
// the scripts' garbage. Called once by the program's type set-up (and by tests that need it).
#pragma once

namespace qv {

void InstallLuaHooks();

}  // namespace qv
