-- wrk script: a bare request ({"userID":0}) of 1000 devices in turn
-- (players made on first contact), so requests do not queue on one
-- player's row: level-pass offers, or spins of the turn table.
-- wrk -t4 -c16 -d10s -s server/bench/many-devices.lua http://127.0.0.1:47443//b/game/pass
wrk.method = "POST"
wrk.body = '{"userID":0}'
wrk.headers["gamePackage"] = "com.morvelith.game"
local n = 0
request = function()
  n = n + 1
  wrk.headers["deviceudid"] = "bench-device-" .. (n % 1000)
  return wrk.format()
end
