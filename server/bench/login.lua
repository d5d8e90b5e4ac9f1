-- wrk script: the regular login of one known device, again and again.
-- wrk -t2 -c8 -d10s -s server/bench/login.lua http://127.0.0.1:47443/login/v2
wrk.method = "POST"
wrk.body = '{"userID":0,"device":"android","deviceidfa":"","appversion":"1.0.0","deviceudid":"bench-device",' ..
           '"gamePackage":"com.morvelith.game","realGamePackage":"com.morvelith.game","channelId":"desktop",' ..
           '"IMEI":"","OAID":"","Android_id":"","language":0,"deviceidfv":"","gps_adid":"","InstallReferrer":""}'
wrk.headers["deviceudid"] = "bench-device"
wrk.headers["gamePackage"] = "com.morvelith.game"
