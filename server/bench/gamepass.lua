-- wrk script: the level-pass offer of one known device (its pending amount
-- is drawn once, then every request reads it).
-- wrk -t2 -c8 -d10s -s server/bench/gamepass.lua http://127.0.0.1:47443//b/game/pass
wrk.method = "POST"
wrk.body = '{"userID":0}'
wrk.headers["deviceudid"] = "bench-device"
wrk.headers["gamePackage"] = "com.morvelith.game"
