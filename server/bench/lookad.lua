-- wrk script: whether a red envelope is due, for one known device (a read of
-- its player and of its domestic row).
-- wrk -t2 -c8 -d10s -s server/bench/lookad.lua http://127.0.0.1:47443/look/ad/v2
wrk.method = "POST"
wrk.body = '{"userID":0,"currentPassedID":-1}'
wrk.headers["deviceudid"] = "bench-device"
wrk.headers["gamePackage"] = "com.morvelith.game"
