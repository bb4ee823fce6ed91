-- The boot plugin of the demo: registers itself, reports through the bound logging facade and
-- ends the start-up.
local entry = plugin.register("gamemain")

function main()
  QVDebug.Log("gamemain is running", "gamemain")
  entry.greeting = require("plug://gamemain/greeting")
  QVDebug.Log(entry.greeting.text, "gamemain")
  PreLoader.EndPreLoad(function()
    QVDebug.Log("start-up ended", "gamemain")
  end)
end
