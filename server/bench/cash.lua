-- wrk script: "/b/cash" for 1000 devices in turn (players made on first
-- contact): the first round places an order of the first offer, later
-- rounds ask its details (LookDetail) and its next step (CashNext, refused
-- until its videos are done) by turns.
-- wrk -t4 -c16 -d10s -s server/bench/cash.lua http://127.0.0.1:47443//b/cash
wrk.method = "POST"
wrk.headers["gamePackage"] = "com.morvelith.game"
local n = 0
local later = {2, 3}
request = function()
  n = n + 1
  local op = n <= 1000 and 0 or later[math.floor(n / 1000) % 2 + 1]
  wrk.headers["deviceudid"] = "bench-cash-" .. (n % 1000)
  wrk.body = '{"userID":0,"operateType":' .. op .. ',"account":"bench","cashId":1,"addr":"","name":"","phoneNum":""}'
  return wrk.format()
end
