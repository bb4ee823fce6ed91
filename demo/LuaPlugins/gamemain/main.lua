-- The boot plugin of the demo. It registers itself, counts its launches in the local database,
-- draws a seeded number and asks the (simulated) platform SDK about the device, its store and the
-- network. It puts up the demo canvas of the UI bundle in three columns and fills it through the
-- facade GOUtils:
--   - the panel: a picture and a text of the bundle, and controls it listens to (the gem, the
--     name field, the volume slider);
--   - the page scene: its title page is the facade screen (a rich-text title with an inline
--     picture and a link, a skeletal animation, a panel that slides in, a countdown and a button
--     with a press effect); its Open button shows a second page, and Escape goes back;
--   - a loop list of 100,000 rows whose callbacks are Lua functions.
-- The demo's input script (demo/demo.input) presses, flings, drags and types into all of them.
-- The start-up ends once a timer of the plugin's own has fired.
local entry = plugin.register("gamemain")

local ROW_COUNT = 100000
local BADGES = { "star", "heart", "gem", "coin" }

local function log(text)
  QVDebug.Log(text, "gamemain")
end

-- 98123 -> "98,123"
local function grouped(number)
  local text = tostring(number)
  repeat
    local count
    text, count = text:gsub("^(%d+)(%d%d%d)", "%1,%2")
  until count == 0
  return text
end

-- 75 -> "01:15"
local function clock(seconds)
  return string.format("%02d:%02d", seconds // 60, seconds % 60)
end

-- The title page is the facade screen; the page scene attaches it once, and it is built then.
local function buildTitlePage(page)
  local mascot = GOUtils.GetChild(page, "Stage/Mascot", true)
  local offer = GOUtils.GetChild(page, "Offer", true)
  local countdown = GOUtils.GetChild(offer, "Countdown", true)
  local boost = GOUtils.GetChild(offer, "Boost", true)
  local boostLabel = GOUtils.GetChild(boost, "Label", true)
  local status = GOUtils.GetChild(page, "Status", true)

  -- The skeleton data "<name>.asset" of the bundle; mode 2 plays the animation in a loop.
  GOUtils.PlaySpine(mascot, "Assets/Game/ui/mascot", false, "idle", 2, function(loaded)
    log("mascot loaded: " .. tostring(loaded))
  end, false)
  GOUtils.SetText(status, "The mascot idles. Boost makes it wave.")

  -- The panel slides up into its place (-1 keeps the current x).
  local home = offer.transform.localPosition
  GOUtils.TweenMoveTo(offer, -1, home.y - 320, -1, home.y, 0.6, 0.1, "EaseOutBack", true, function()
    log("offer panel in at frame " .. Time.frameCount)
  end)

  -- The countdown: a timer task on the panel ticks once a second, without end.
  local secondsLeft = 150
  GOUtils.SetText(countdown, clock(secondsLeft))
  local function tick()
    secondsLeft = math.max(0, secondsLeft - 1)
    GOUtils.SetText(countdown, clock(secondsLeft))
  end
  GOUtils.TimerRunTask(offer, "countdown", 1, 1, 0, tick, tick, nil)

  -- The press effect: the button shrinks and its label turns gold while it is held.
  GOUtils.SetPressEvent(boost, -1, function()
    GOUtils.SetLocalScale(boost, 0.9, 0.9, -1)
    GOUtils.SwitchTextColorToNew(boostLabel, Color(1, 0.85, 0.3, 1))
  end, function()
    GOUtils.SetLocalScale(boost, 1, 1, -1)
    GOUtils.SwitchTextColorToOld(boostLabel)
  end, nil, nil)
  local boosts = 0
  GOUtils.AddClickEvent(boost, function()
    boosts = boosts + 1
    secondsLeft = math.max(0, secondsLeft - 60)
    GOUtils.SetText(countdown, clock(secondsLeft))
    GOUtils.SetText(boostLabel, "<b>Boosted x" .. boosts .. "</b>")
    GOUtils.SetText(status, "Boosts: " .. boosts .. ". The mascot waves, and the chest opens a minute sooner.")
    GOUtils.PlaySpine(mascot, "", false, "wave", 2, nil, false)
    log("boost pressed at frame " .. Time.frameCount .. ", " .. clock(secondsLeft) .. " left")
  end)

  GOUtils.AddClickEvent(GOUtils.GetChild(page, "Open", true), function()
    log("open pressed at frame " .. Time.frameCount)
    UISceneManager.Current:ShowPage("SecondPage", 0)
  end)
end

-- The loop list: only the rows in view exist; the list asks the scripts for each row it shows.
local function buildRowList(rows)
  GOUtils.SetText(GOUtils.GetChild(rows, "Caption", true), "<b>" .. grouped(ROW_COUNT) .. " rows</b> filled by Lua")
  local list = GOUtils.GetComponent(GOUtils.GetChild(rows, "List", true), "UILoopListView", false)
  local param = LoopListViewInitParam()
  param.mItemDefaultWithPaddingSize = 48 -- a row (44) and its gap (4), until a row is measured
  local shownThousand = 0
  list:InitListView(ROW_COUNT,
    -- the template of a row: every row is a "ListRow"
    function(index) return "ListRow" end,
    -- once per new row object: nothing to do, the template has it all
    nil,
    -- whenever a row object shows the row `index` (0-based)
    function(item, index, isAsync)
      if index // 1000 ~= shownThousand then
        shownThousand = index // 1000
        log(string.format("row %s shown at frame %d", grouped(index + 1), Time.frameCount))
      end
      local row = item.gameObject
      GOUtils.SetText(GOUtils.GetChild(row, "Label", true), "Row " .. grouped(index + 1))
      GOUtils.SetText(GOUtils.GetChild(row, "Level", true), "level " .. (index % 90 + 1))
      GOUtils.SetImage(GOUtils.GetChild(row, "Badge", true), "Assets/Game/ui/" .. BADGES[index % #BADGES + 1],
        ".sprite", "", false)
    end,
    nil, nil, param)
  list.mOnEndDragAction = function() log("list flung at frame " .. Time.frameCount) end
end

-- The panel: assets of the plugin's own bundle "ui", and the controls the input script uses.
local function buildPanel(panel)
  local progress = GOUtils.GetComponent(GOUtils.GetChild(panel, "Progress", true), "Image", false)
  progress.fillAmount = 0.7
  local picture = GOUtils.GetComponent(GOUtils.GetChild(panel, "Portrait/Picture", true), "Image", false)
  picture.sprite = GameResLoader.INSTANCE:LoadRes("Assets/Game/ui/stripes.png", Sprite)
  local note = GameResLoader.INSTANCE:LoadRes("Assets/Game/ui/hello.txt", TextAsset)
  log("portrait shows " .. picture.sprite.name .. "; the bundle says: " .. note.text)
  local title = GOUtils.GetComponent(GOUtils.GetChild(panel, "TitleBar/Title", true), "Text", false)
  log(string.format("title \"%s\" is %d px wide", title.text, CUtils.CalcTextLength("Quorvan demo canvas", title)))

  GOUtils.AddClickEvent(GOUtils.GetChild(panel, "Icons/Gem", true), function()
    log("gem clicked at frame " .. Time.frameCount)
  end)
  GOUtils.GetComponent(GOUtils.GetChild(panel, "Volume", true), "Slider", false).onValueChanged:AddListener(function(v)
    log(string.format("volume %.2f at frame %d", v, Time.frameCount))
  end)
  GOUtils.GetComponent(GOUtils.GetChild(panel, "Name", true), "InputField", false).onEndEdit:AddListener(function(text)
    log(string.format("name entered: %s, frame %d", text, Time.frameCount))
  end)
  return progress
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
    if name == "TitlePage" then buildTitlePage(unit.gameObject) end
  end
  UIPage.OnPageEscape = function(name)
    local back = UISceneManager.Current:BackPage()
    log(string.format("escape on %s at frame %d: back %s, now %s", name, Time.frameCount, tostring(back),
      UISceneManager.Current.topPageUrl))
  end

  local canvas = GOUtils.InitializePrefab("Assets/Game/ui/DemoCanvas.prefab", nil, false)
  if canvas then
    local pages = GOUtils.GetComponent(GOUtils.GetChild(canvas, "Pages", true), "UIScene", false)
    pages.onStart = function() log("page scene started on " .. pages.topPageUrl) end
    local progress = buildPanel(GOUtils.GetChild(canvas, "Panel", true))
    log(string.format("demo canvas up: %s, progress %.1f", canvas.name, progress.fillAmount))
    buildRowList(GOUtils.GetChild(canvas, "Rows", true))
  end

  -- The log console: a long press on its "Log" tab (bottom right) opens it over the lower third.
  GOUtils.InitializePrefab("Assets/Game/ui/LogConsole.prefab", nil, false)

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
