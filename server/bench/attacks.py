#!/usr/bin/env python3
"""Connection attacks on morvelith-server, measured (not a test).

    taskset -c 2-5 python3 server/bench/attacks.py build/rel/morvelith-server [--http] [--db URL] [--cpus 0,1]
        [--idle-timeout S]

Starts the server on two cores (0-1 unless --cpus says otherwise) with its
default limits and, for 16, 48 and 3000 connections at a time, trickles
headers a byte a second (slow loris), keeps connections silent, and keeps
logged-in connections idle; meanwhile a game's login on a new connection
every 100 ms gives the latency the game would see. Then a 1.5 GB chunked
body, and a SIGTERM with a slow client attached. Prints the login latency
(p50, worst), the server's RSS, and what each attack met.
"""
import argparse
import os
import socket
import ssl
import subprocess
import sys
import tempfile
import threading
import time

LOGIN = b'{"userID":0,"device":"android"}'


def rss_mb(pid):
    with open(f"/proc/{pid}/status") as f:
        for line in f:
            if line.startswith("VmRSS:"):
                return int(line.split()[1]) / 1024
    return 0.0


class Server:
    def __init__(self, exe, cpus, extra):
        self.dir = tempfile.TemporaryDirectory()
        self.err = open(os.path.join(self.dir.name, "log"), "w")
        args = ["taskset", "-c", cpus, exe, "--data-dir", os.path.join(self.dir.name, "data"), "--port", "0"] + extra
        self.proc = subprocess.Popen(args, stdout=subprocess.PIPE, stderr=self.err, text=True)
        line = self.proc.stdout.readline()
        self.base = line.split("listening on ")[1].strip()
        self.tls = self.base.startswith("https")
        self.port = int(self.base.rsplit(":", 1)[1])
        self.ca = os.path.join(self.dir.name, "data", "ca.pem")
        self.context = None
        if self.tls:
            self.context = ssl.create_default_context(cafile=self.ca)
            self.context.check_hostname = False

    def connect(self, handshake=True):
        s = socket.create_connection(("127.0.0.1", self.port), timeout=5)
        s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
        if self.tls and handshake:
            s = self.context.wrap_socket(s)
        s.settimeout(None)
        return s

    def rss(self):
        return rss_mb(self.proc.pid)

    def stop(self):
        if self.proc.poll() is None:
            self.proc.terminate()
            self.proc.wait(10)


def request(path, body, device="bench-attack", extra=""):
    return (f"POST {path} HTTP/1.1\r\nHost: b\r\ndeviceudid: {device}\r\n{extra}"
            f"Content-Length: {len(body)}\r\n\r\n").encode() + body


def read_answer(s):
    data = b""
    while b"\r\n\r\n" not in data:
        chunk = s.recv(65536)
        if not chunk:
            return data
        data += chunk
    head, _, rest = data.partition(b"\r\n\r\n")
    length = 0
    for line in head.split(b"\r\n"):
        if line.lower().startswith(b"content-length:"):
            length = int(line.split(b":")[1])
    while len(rest) < length:
        chunk = s.recv(65536)
        if not chunk:
            break
        rest += chunk
    return head + b"\r\n\r\n" + rest


class Prober(threading.Thread):
    """A game's login on a new connection every 100 ms; its latencies."""

    def __init__(self, server):
        super().__init__(daemon=True)
        self.server, self.times, self.failures, self.done = server, [], 0, False

    def run(self):
        while not self.done:
            start = time.perf_counter()
            try:
                s = self.server.connect()
                s.settimeout(5)
                s.sendall(request("/login/v2", LOGIN, "bench-prober", "Connection: close\r\n"))
                ok = b'"id"' in read_answer(s)
                s.close()
            except OSError:
                ok = False
            if ok:
                self.times.append((time.perf_counter() - start) * 1000)
            else:
                self.failures += 1
            time.sleep(0.1)

    def summary(self):
        t = sorted(self.times)
        if not t:
            return "no login answered"
        return (f"{len(t)} logins, p50 {t[len(t) // 2]:.1f} ms, worst {t[-1]:.1f} ms"
                + (f", {self.failures} unanswered" if self.failures else ""))


def during(server, seconds, attack_step):
    """Runs the prober while `attack_step` runs once a second; the peak RSS."""
    prober = Prober(server)
    prober.start()
    peak, end = server.rss(), time.time() + seconds
    while time.time() < end:
        attack_step()
        peak = max(peak, server.rss())
        time.sleep(1)
    prober.done = True
    prober.join()
    return prober.summary(), peak


def open_many(server, n, handshake):
    conns = []
    for _ in range(n):
        try:
            conns.append(server.connect(handshake))
        except OSError as e:
            print(f"  could open {len(conns)} of {n}: {e}")
            break
    return conns


def closed_count(conns):
    closed = 0
    for c in conns:
        try:
            c.setblocking(False)
            if c.recv(1) == b"":
                closed += 1
        except (BlockingIOError, ssl.SSLWantReadError):
            pass
        except OSError:
            closed += 1
    return closed


def slow_loris(server, n):
    conns = open_many(server, n, True)
    for c in conns:
        c.sendall(b"POST /login/v2 HTTP/1.1\r\nHost: b\r\n")

    def trickle():
        for c in conns:
            try:
                c.send(b"X")
            except OSError:
                pass

    summary, peak = during(server, 12, trickle)
    print(f"  slow loris x{n:<5} {summary}; RSS peak {peak:.0f} MB; closed by the server: {closed_count(conns)}/{len(conns)}")
    for c in conns:
        c.close()


def silent(server, n):
    conns = open_many(server, n, False)
    summary, peak = during(server, 12, lambda: None)
    print(f"  silent x{n:<9} {summary}; RSS peak {peak:.0f} MB; closed by the server: {closed_count(conns)}/{len(conns)}")
    for c in conns:
        c.close()


def kept_alive(server, n):
    conns = open_many(server, n, True)
    for i, c in enumerate(conns):
        try:
            c.settimeout(5)
            c.sendall(request("/login/v2", LOGIN, f"bench-idle-{i % 100}"))
            read_answer(c)
        except OSError:
            pass
    rss = server.rss()
    summary, peak = during(server, 4, lambda: None)
    print(f"  kept-alive idle x{n:<3} {summary}; RSS {rss:.0f} MB with them open (peak {peak:.0f})")
    for c in conns:
        c.close()


def chunked(server, total):
    time.sleep(1)
    before = server.rss()
    s = server.connect()
    s.sendall(b"POST /login/v2 HTTP/1.1\r\nHost: b\r\ndeviceudid: bench\r\nTransfer-Encoding: chunked\r\n\r\n")
    chunk = b"10000\r\n" + b"a" * 0x10000 + b"\r\n"
    sent = 0
    try:
        while sent < total:
            s.sendall(chunk)
            sent += 0x10000
    except OSError:
        pass
    answer = b""
    try:
        s.settimeout(2)
        answer = s.recv(200)
    except OSError:
        pass
    s.close()
    status = answer.split(b"\r\n")[0].decode(errors="replace") if answer else "connection closed"
    print(f"  chunked {total / 2**30:.1f} GB: {sent / 2**20:.1f} MB sent before the server stopped it ({status}); "
          f"RSS {before:.1f} -> {server.rss():.1f} MB")


def stop_with_slow_client(server):
    s = server.connect()
    s.sendall(b"POST /login/v2 HTTP/1.1\r\nHost: b\r\nX-Slow: ")

    def keep_sending():
        try:
            for _ in range(50):
                s.send(b"x")
                time.sleep(0.2)
        except OSError:
            pass

    threading.Thread(target=keep_sending, daemon=True).start()
    time.sleep(0.5)
    start = time.perf_counter()
    server.proc.terminate()
    server.proc.wait(20)
    print(f"  SIGTERM with a slow client sending: ended in {(time.perf_counter() - start) * 1000:.0f} ms, "
          f"exit {server.proc.returncode}")


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("server")
    parser.add_argument("--cpus", default="0,1")
    parser.add_argument("--http", action="store_true")
    parser.add_argument("--db")
    parser.add_argument("--idle-timeout", help="the server's, in seconds (its default is 5)")
    a = parser.parse_args()
    extra = (["--http"] if a.http else []) + (["--db", a.db] if a.db else [])
    if a.idle_timeout:
        extra += ["--idle-timeout", a.idle_timeout]
    # A fresh server for each attack: what one leaves in the heap does not
    # count against the next.
    def fresh(run, *args):
        server = Server(a.server, a.cpus, extra)
        try:
            run(server, *args)
        finally:
            server.stop()

    def at_rest(server):
        summary, _ = during(server, 3, lambda: None)
        print(f"server {server.base}, {'PostgreSQL' if a.db else 'SQLite'}, cores {a.cpus}; "
              f"RSS {server.rss():.0f} MB at rest; {summary}")

    fresh(at_rest)
    for n in (16, 48, 3000):
        fresh(slow_loris, n)
        fresh(silent, n)
        fresh(kept_alive, n)
    fresh(chunked, 3 * 2**29)
    fresh(stop_with_slow_client)


if __name__ == "__main__":
    sys.exit(main())
