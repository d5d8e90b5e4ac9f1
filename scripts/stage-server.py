#!/usr/bin/env python3
"""Stands in front of the local game server for the screenshots of orders.

  python3 scripts/stage-server.py UPSTREAM URLFILE STAGE.json

Every request goes on to UPSTREAM (the local server) and its answer comes
back, with the changes the screenshots need while the server does not place
orders or pay bubbles itself: the login's `countDownList` holds the orders of
STAGE.json ("orders": [LoopDownModel...]), "/b/cash" LookDetail answers with
the staged order of the offer asked for, and a bubble claim marks its card
taken (paying nothing). The configuration document names this
stand-in as the reward server. Loopback only; the URL is written to URLFILE.
"""
import http.server
import json
import sys
import urllib.request

upstream, url_file, stage_file = sys.argv[1], sys.argv[2], sys.argv[3]
with open(stage_file) as f:
    stage = json.load(f)
bubbles = {}  # the last bubble page, by id


class Stage(http.server.BaseHTTPRequestHandler):
    def log_message(self, *args):
        pass

    def forward(self, body=None):
        req = urllib.request.Request(upstream + self.path, data=body, method=self.command)
        for h in ("gamePackage", "deviceudid"):
            if self.headers.get(h) is not None:
                req.add_header(h, self.headers[h])
        with urllib.request.urlopen(req, timeout=5) as r:
            return r.status, r.read()

    def answer(self, status, body):
        self.send_response(status)
        self.send_header("Content-Length", str(len(body)))
        self.end_headers()
        self.wfile.write(body)

    def do_GET(self):
        status, body = self.forward()
        if self.path.startswith("/config/"):
            body = body.replace(upstream.encode(), own.encode())
        self.answer(status, body)

    def do_POST(self):
        sent = self.rfile.read(int(self.headers.get("Content-Length", 0)))
        path = "/" + self.path.lstrip("/")
        asked = json.loads(sent or b"{}")
        if path == "/b/cash" and asked.get("operateType") == 2:
            order = next((o for o in stage["orders"] if o["cashId"] == asked.get("cashId")), None)
            _, login = self.forward_login(asked)
            reply = {"operateType": 2, "result": order is not None, "sumCash": login.get("sumCash", 0),
                     "currentGold": login.get("currentGold", 0)}
            if order:
                reply["order"] = order
            return self.answer(200, json.dumps(reply).encode())
        if path == "/b/receive/reward" and asked.get("operateType") == 3 and asked.get("id") in bubbles:
            _, login = self.forward_login(asked)
            card = dict(bubbles[asked["id"]], status=1)
            reply = {"operateType": 3, "sumCash": login.get("sumCash", 0), "currentGold": login.get("currentGold", 0),
                     "model": card}
            return self.answer(200, json.dumps(reply).encode())
        status, body = self.forward(sent)
        if path == "/init/template" and status == 200 and body.startswith(b"{"):
            for b in json.loads(body).get("bubblePage", []):
                bubbles[b["id"]] = b
        if path == "/login/v2" and status == 200:
            login = json.loads(body)
            login["countDownList"] = json.dumps(stage["orders"])
            body = json.dumps(login).encode()
        self.answer(status, body)

    def forward_login(self, asked):
        req = urllib.request.Request(upstream + "/login/v2", data=json.dumps({"userID": asked.get("userID", 0)}).encode(),
                                     method="POST")
        req.add_header("deviceudid", self.headers.get("deviceudid", ""))
        with urllib.request.urlopen(req, timeout=5) as r:
            return r.status, json.loads(r.read())


server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), Stage)
own = "http://127.0.0.1:%d" % server.server_address[1]
with open(url_file, "w") as f:
    f.write(own + "\n")
server.serve_forever()
