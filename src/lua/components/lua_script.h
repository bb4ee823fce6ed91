// A LuaBehaviour placed on objects in the editor: it names a script class by the GUID of the
// class's script file and, when it is created, makes an instance of that class and binds it.
// Main thread only.
#pragma once

#include <string>

#include "lua/components/lua_behaviour.h"

namespace qv {

class LuaScript : public LuaBehaviour {
 public:
  // The GUID of the script file that defines the class (set in the editor).
  std::string guid;

  // Instead of the behaviour's own creation step: loads the class through its plugin, calls its
  // "new" and binds the instance, with "gameObject" and "transform" set on it. Every failure is
  // logged and leaves the component unbound.
  void Awake() override;
};

}  // namespace qv
