-- The boot plugin of the demo: registers itself, counts its launches in the local database, draws
-- a seeded number, puts up the demo canvas from the UI bundle (labelling its list), shows a picture
-- and a text of that bundle on it and listens to its controls (which the demo's input script
-- presses, drags and types into), asks the (simulated) platform SDK about the device, its store
-- and the network, starts a timer on a scene object of its own and ends the start-up when the
-- timer has fired, all through the bound classes. It also installs the UI loaders: the page scene
-- on the canvas shows its first page from the bundle, whose button opens a second page, and
-- Escape goes back (the input script presses the button, then Escape).
local entry = plugin.register("gamemain")

local function log(text)
  QVDebug.Log(text, "gamemain")
end

function main()
  -- Capture the log from here on, for the log console below.
  GameLogger.INSTANCE.isOpen = true
  log("gamemain is running")
  entry.greeting = require("plug://gamemain/greeting")
  log(entry.greeting.text)

  local db = GameLocalDB.INSTANCE
  local launches = (tonumber(db:GetValue("DemoLaunches", "0")) or 0) + 1
  db:SetValue("DemoLaunches", tostring(launches))
  log("launch " .. launches .. " on " .. Application.platform .. ", frame " .. Time.frameCount)

  local random = QVRandom.Create(launches)
  log("seeded draw: " .. random:NextInt(1, 100))

  -- UI units are made from the bundle's templates; the page scene under the canvas asks for them.
  UIAssemblyCache.CustomLoader = function(path)
    local unit = GameResLoader.INSTANCE:LoadRes(path, Template)
    return unit and Object.Instantiate(unit):GetComponent("UIAssembly")
  end
  UIScene.OnUIAttached = function(name, unit)
    log("page attached: " .. name)
    if name == "TitlePage" then
      unit.transform:Find("Open").gameObject:GetComponent("Button").onClick:AddListener(function()
        log("open pressed at frame " .. Time.frameCount)
        UISceneManager.Current:ShowPage("SecondPage", 0)
      end)
    end
  end
  UIPage.OnPageEscape = function(name)
    local back = UISceneManager.Current:BackPage()
    log(string.format("escape on %s at frame %d: back %s, now %s", name, Time.frameCount, tostring(back),
      UISceneManager.Current.topPageUrl))
  end

  local template = GameResLoader.INSTANCE:LoadRes("Assets/Game/ui/DemoCanvas.prefab", Template)
  if template then
    local canvas = Object.Instantiate(template)
    local pages = canvas.transform:Find("Pages").gameObject:GetComponent("UIScene")
    pages.onStart = function() log("page scene started on " .. pages.topPageUrl) end
    local progress = canvas.transform:Find("Panel/Progress").gameObject:GetComponent("Image")
    progress.fillAmount = 0.7
    log(string.format("demo canvas up: %s, progress %.1f", canvas.name, progress.fillAmount))
    -- Assets of the plugin's own bundle "ui", loaded by path: a sprite for the portrait and a text.
    local picture = canvas.transform:Find("Panel/Portrait/Picture").gameObject:GetComponent("Image")
    picture.sprite = GameResLoader.INSTANCE:LoadRes("Assets/Game/ui/stripes.png", Sprite)
    local note = GameResLoader.INSTANCE:LoadRes("Assets/Game/ui/hello.txt", TextAsset)
    log("portrait shows " .. picture.sprite.name .. "; the bundle says: " .. note.text)
    for i = 1, 7 do
      local item = canvas.transform:Find("Panel/List/Content/Item" .. i)
      local go = GameObject("Label")
      go.transform:SetParent(item, false)
      local label = go:AddComponent("Text")
      local rect = label.rectTransform
      rect.anchorMin = Vector2(0, 0)
      rect.anchorMax = Vector2(1, 1)
      rect.sizeDelta = Vector2(-64, 0)
      rect.anchoredPosition = Vector2(24, 0)
      label.alignment = TextAnchor.MiddleLeft
      label.fontSize = 22
      label.text = "Entry " .. i .. "  <color=#ffd24a>level " .. (i * 7) .. "</color>"
    end
    local title = canvas.transform:Find("Panel/TitleBar/Title").gameObject:GetComponent("Text")
    log(string.format("title \"%s\" is %d px wide", title.text, CUtils.CalcTextLength("Quorvan demo canvas", title)))
    -- The input script (demo/demo.input) presses the gem, drags the list, sets the volume and types
    -- a name.
    local panel = canvas.transform:Find("Panel")
    panel:Find("Icons/Gem").gameObject:GetComponent("Button").onClick:AddListener(function()
      log("gem clicked at frame " .. Time.frameCount)
    end)
    panel:Find("Volume").gameObject:GetComponent("Slider").onValueChanged:AddListener(function(v)
      log(string.format("volume %.2f at frame %d", v, Time.frameCount))
    end)
    panel:Find("TitleBar/Name").gameObject:GetComponent("InputField").onEndEdit:AddListener(function(text)
      log(string.format("name entered: %s, frame %d", text, Time.frameCount))
    end)
    local list = panel:Find("List").gameObject:GetComponent("ScrollRect")
    local logged = list.verticalNormalizedPosition
    list.onValueChanged:AddListener(function(position)
      if math.abs(position.y - logged) >= 0.25 then
        logged = position.y
        log(string.format("list at %.2f, frame %d", position.y, Time.frameCount))
      end
    end)
  end

  -- The log console: a long press on its "Log" tab (top right) opens it over the lower half.
  local console = GameResLoader.INSTANCE:LoadRes("Assets/Game/ui/LogConsole.prefab", Template)
  if console then
    Object.Instantiate(console)
  end

  local sdk = GameSDK.INSTANCE
  log("device " .. sdk:GetDeviceID() .. " in " .. sdk:GetCountryCode() .. " on " .. sdk:GetNetOperatorName())
  sdk:RequestProducts("gem_60", function(ok, products)
    log("store products (" .. tostring(ok) .. "): " .. products)
    sdk:SendPayRequest("gem_60", function(paid, purchase) log("purchase (" .. tostring(paid) .. "): " .. purchase) end)
  end, nil)
  sdk:RequestPermission("android.permission.CAMERA", 7, function(code, granted)
    log("permission " .. code .. " granted: " .. tostring(granted))
  end)
  sdk:Ping("10.0.0.1", 3, 1000, function(time, lost) log("ping 10.0.0.1: " .. time .. " ms, lost " .. lost) end)

  local holder = GameObject("DemoTimers")
  GOUtils.TimerRunTask(holder, "boot", 0, 0, 0, function()
    log("timer fired at frame " .. Time.frameCount)
    PreLoader.EndPreLoad(function()
      log("start-up ended")
      GOUtils.TimerStopTask(holder, "boot")
    end)
  end, nil, nil)
end
