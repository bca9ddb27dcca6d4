#!/usr/bin/env python3
"""Attack-shaped load for bench/peer_compare.sh, on loopback only, bounded in count and time.

  flood.py connections PORT N      hold N TCP connections open at once, then a normal request
  flood.py handshakes PORT N       N connections that end half-way through the TLS handshake
  flood.py slowloris PORT N R      N connections from 20 other loopback addresses trickling a
                                   request head, while a normal client makes R requests
Each prints one line: what was done and how the normal client fared.
"""
import socket
import ssl
import sys
import threading
import time

HOST = "127.0.0.1"


def normal_request(port, timeout=5.0):
    """Seconds one GET / took, or None when it failed."""
    context = ssl.create_default_context()
    context.check_hostname = False
    context.verify_mode = ssl.CERT_NONE
    start = time.monotonic()
    try:
        with socket.create_connection((HOST, port), timeout=timeout) as raw:
            with context.wrap_socket(raw, server_hostname="localhost") as tls:
                tls.sendall(b"GET / HTTP/1.1\r\nHost: x\r\nConnection: close\r\n\r\n")
                reply = b""
                while chunk := tls.recv(65536):
                    reply += chunk
        return time.monotonic() - start if reply.startswith(b"HTTP/1.1 200 ") else None
    except OSError:
        return None


def open_many(port, count, sources=None):
    sockets = []
    for i in range(count):
        s = socket.socket()
        s.settimeout(5)
        if sources:
            s.bind((sources[i % len(sources)], 0))
        try:
            s.connect((HOST, port))
            sockets.append(s)
        except OSError:
            s.close()
    return sockets


def connections(port, count):
    held = open_many(port, count)
    answered = normal_request(port)
    for s in held:
        s.close()
    after = normal_request(port)
    print(f"{count} connections held: {len(held)} open, normal request "
          f"{'answered' if answered is not None else 'NOT answered'} while held, "
          f"{'answered' if after is not None else 'NOT answered'} after")


def handshakes(port, count):
    hello = b"\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03" + b"\x00" * 16
    for s in open_many(port, count):
        try:
            s.sendall(hello)
        except OSError:
            pass
        s.close()
    answered = normal_request(port)
    print(f"{count} handshakes dropped half-way: normal request "
          f"{'answered' if answered is not None else 'NOT answered'}")


def slowloris(port, count, requests):
    context = ssl.create_default_context()
    context.check_hostname = False
    context.verify_mode = ssl.CERT_NONE
    sources = [f"127.0.0.{i}" for i in range(2, 22)]
    stop = threading.Event()
    held = []

    def trickle():
        # TLS connections that send a request head a few bytes at a time and never finish.
        for raw in open_many(port, count, sources):
            try:
                tls = context.wrap_socket(raw, server_hostname="localhost")
                tls.sendall(b"GET / HTTP/1.1\r\nHost: x\r\n")
                held.append(tls)
            except OSError:
                raw.close()
        while not stop.is_set():
            for tls in list(held):
                try:
                    tls.sendall(b"X-a: b\r\n")
                except OSError:
                    held.remove(tls)
            stop.wait(1.0)

    worker = threading.Thread(target=trickle)
    worker.start()
    time.sleep(3)
    times = [normal_request(port, timeout=3.0) for _ in range(requests)]
    stop.set()
    worker.join()
    for tls in held:
        tls.close()
    fast = sum(1 for t in times if t is not None and t < 1.0)
    print(f"{count} slow-loris connections ({len(held)} still open at the end): normal client "
          f"{fast}/{requests} answered in under 1 s ({100.0 * fast / requests:.0f} %)")


if __name__ == "__main__":
    kind, port = sys.argv[1], int(sys.argv[2])
    if kind == "connections":
        connections(port, int(sys.argv[3]))
    elif kind == "handshakes":
        handshakes(port, int(sys.argv[3]))
    elif kind == "slowloris":
        slowloris(port, int(sys.argv[3]), int(sys.argv[4]))
