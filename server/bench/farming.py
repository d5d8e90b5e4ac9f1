#!/usr/bin/env python3
"""What a client that takes all it can gets from morvelith-server (not a test).

    taskset -c 2-5 python3 server/bench/farming.py build/rel/morvelith-server [--db URL] [--cpus 0,1]

1. The farming loop for 10 s on one connection, as fast as the server
   answers: game pass, money claim, gift claim with "id": 1000000. Once with
   the shipped rules, once with the cooldown and the pace off, so that only
   the daily caps bound it: the take equals the caps.
2. 100,000 new device ids from one address: how many players the
   new-player bucket lets it make.
Works against an older server too (it ignores the limits), for the figures
before.
"""
import argparse
import json
import os
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time

HERE = os.path.dirname(os.path.abspath(__file__))


class Server:
    def __init__(self, exe, cpus, extra, limits=None):
        self.dir = tempfile.TemporaryDirectory()
        data = os.path.join(self.dir.name, "data")
        os.makedirs(data, mode=0o700)
        with open(os.path.join(HERE, "..", "server-config.json")) as f:
            self.rules = json.load(f)
        if limits is not None:
            self.rules["limits"] = limits
        with open(os.path.join(data, "server-config.json"), "w") as f:
            json.dump(self.rules, f)
        self.err = open(os.path.join(self.dir.name, "log"), "w")
        self.proc = subprocess.Popen(["taskset", "-c", cpus, exe, "--data-dir", data, "--port", "0"] + extra,
                                     stdout=subprocess.PIPE, stderr=self.err, text=True)
        self.base = self.proc.stdout.readline().split("listening on ")[1].strip()
        self.port = int(self.base.rsplit(":", 1)[1])
        self.context = None
        if self.base.startswith("https"):
            self.context = ssl.create_default_context(cafile=os.path.join(data, "ca.pem"))
            self.context.check_hostname = False

    def stop(self):
        self.proc.terminate()
        self.proc.wait(10)


class Client:
    """One kept-alive connection, opened again when the server closes it
    (after its cap of requests per connection)."""

    def __init__(self, server, device):
        self.server, self.device, self.s, self.buf = server, device, None, b""

    def connect(self):
        s = socket.create_connection(("127.0.0.1", self.server.port))
        s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        self.s = self.server.context.wrap_socket(s) if self.server.context else s
        self.buf = b""

    def recv(self):
        chunk = self.s.recv(65536)
        if not chunk:
            raise ConnectionError("closed before the answer")
        self.buf += chunk

    def post(self, path, body):
        if self.s is None:
            self.connect()
        data = json.dumps(body).encode()
        self.s.sendall((f"POST {path} HTTP/1.1\r\nHost: f\r\ndeviceudid: {self.device}\r\n"
                        f"Content-Length: {len(data)}\r\n\r\n").encode() + data)
        while b"\r\n\r\n" not in self.buf:
            self.recv()
        head, _, self.buf = self.buf.partition(b"\r\n\r\n")
        lines = [l.lower() for l in head.split(b"\r\n")]
        length = next(int(l.split(b":")[1]) for l in lines if l.startswith(b"content-length:"))
        while len(self.buf) < length:
            self.recv()
        text, self.buf = self.buf[:length].decode(), self.buf[length:]
        if b"connection: close" in lines:
            self.s.close()
            self.s = None
        return text if text.startswith("TIPS") else json.loads(text)


def farm(server, seconds):
    c = Client(server, "farmer")
    uid = c.post("/login/v2", {"userID": 0})["id"]
    money = gold = loops = 0
    notices = {}
    end = time.time() + seconds
    while time.time() < end:
        loops += 1
        for path, body in (("//b/game/pass", {"userID": uid}),
                           ("//b/receive/reward", {"userID": uid, "id": 0, "operateType": 1}),
                           ("//b/receive/reward", {"userID": uid, "id": 1000000, "operateType": 2})):
            r = c.post(path, body)
            if isinstance(r, str):
                notices[r] = notices.get(r, 0) + 1
            elif body.get("operateType") == 1:
                money += round(r["bonusNum"] * 100)
            elif body.get("operateType") == 2:
                gold += int(r["bonusNum"])
    return loops, money, gold, notices


def new_players(server, total, connections):
    made, refused = [0], [0]
    lock = threading.Lock()

    def run(k):
        c = Client(server, "")
        for i in range(k, total, connections):
            c.device = f"farm-device-{i}"
            r = c.post("/login/v2", {"userID": 0})
            with lock:
                if isinstance(r, str):
                    refused[0] += 1
                else:
                    made[0] += 1

    start = time.time()
    threads = [threading.Thread(target=run, args=(k,)) for k in range(connections)]
    for t in threads:
        t.start()
    for t in threads:
        t.join()
    return made[0], refused[0], time.time() - start


def report_farm(title, server):
    loops, money, gold, notices = farm(server, 10)
    limits = server.rules.get("limits", {})
    print(f"{title}: {loops} loops in 10 s took ${money / 100:.2f} and {gold} gold "
          f"(caps: {limits.get('dailyMoney', '-')} and {limits.get('dailyGold', '-')} a day)")
    for text, n in sorted(notices.items(), key=lambda kv: -kv[1]):
        print(f"    {n:>7} x {text}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("server")
    parser.add_argument("--cpus", default="0,1")
    parser.add_argument("--db")
    a = parser.parse_args()
    extra = ["--db", a.db] if a.db else []

    server = Server(a.server, a.cpus, extra)
    try:
        report_farm("shipped rules", server)
    finally:
        server.stop()
    caps_only = {"passCooldownSeconds": 0, "minLevelSeconds": 0, "dailyMoney": "20.00", "dailyGold": 50000}
    server = Server(a.server, a.cpus, extra, caps_only)
    try:
        report_farm("cooldown and pace off", server)
    finally:
        server.stop()
    server = Server(a.server, a.cpus, extra)
    try:
        made, refused, seconds = new_players(server, 100_000, 8)
        bucket = server.rules.get("limits", {}).get("newPlayersPerAddress", {})
        print(f"100000 new device ids from one address in {seconds:.1f} s: {made} players made, {refused} refused "
              f"(bucket: burst {bucket.get('burst', '-')}, {bucket.get('perHour', '-')} an hour)")
    finally:
        server.stop()


if __name__ == "__main__":
    sys.exit(main())
