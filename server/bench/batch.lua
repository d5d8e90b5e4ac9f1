-- wrk script: the report tracker's uploads, 30 new events a batch (no two
-- alike, so every one is stored), from 100 devices per wrk thread.
-- wrk -t4 -c16 -d10s -s server/bench/batch.lua http://127.0.0.1:47443//report/batch/event
local threads = 0
function setup(thread)
  thread:set("id", threads)
  threads = threads + 1
end

local names = {"LevelStart", "LevelEnd", "Max_Banner_Show", "Uparpu_Banner_Show", "CanShowReward", "Base_Backstage"}
local n = 0
request = function()
  n = n + 1
  local first = 1798880000000 + n * 30
  local records = {}
  for i = 0, 29 do
    records[#records + 1] = string.format(
      '{"eventName":"%s","clientTime":%d,"extendParams":{"level":"%d","publisher_revenue":"0.0004"}}',
      names[i % #names + 1], first + i, i)
  end
  local body = '{"version":"1.0.0","gamePackage":"com.morvelith.game","deviceUDID":"bench-' .. (id or 0) .. '-' ..
    (n % 100) .. '","userType":"A","playerId":"' .. (n % 100) .. '","batchTrackData":[' ..
    table.concat(records, ",") .. ']}'
  return wrk.format("POST", nil, {["Content-Type"] = "application/json"}, body)
end
