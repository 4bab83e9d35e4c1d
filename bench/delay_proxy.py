#!/usr/bin/python3
# SPDX-License-Identifier: MIT
# A slow link in front of an X server: listens as display :N on TCP (the
# first free N from 200), forwards every connection to the server's TCP port
# and holds each chunk DELAY_MS before passing it on, both ways, in order.
# Prints N once it listens. Usage: delay_proxy.py SERVER_DISPLAY DELAY_MS
import queue
import socket
import sys
import threading
import time

X_PORT = 6000


def listen():
    for n in range(200, 300):
        s = socket.socket(socket.AF_INET, socket.SOCK_STREAM)
        s.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
        try:
            s.bind(("127.0.0.1", X_PORT + n))
        except OSError:
            s.close()
            continue
        s.listen(8)
        return n, s
    sys.exit("no free display number from :200 to :299")


def pipe(source, sink, delay):
    # Reading and sending in separate threads: a chunk's delay does not hold
    # up the reading of the next.
    held = queue.Queue()

    def send():
        while True:
            due, data = held.get()
            if not data:
                break
            pause = due - time.monotonic()
            if pause > 0:
                time.sleep(pause)
            try:
                sink.sendall(data)
            except OSError:
                break
        sink.close()

    threading.Thread(target=send, daemon=True).start()
    while True:
        try:
            data = source.recv(1 << 20)
        except OSError:
            data = b""
        held.put((time.monotonic() + delay, data))
        if not data:
            break


def serve(client, server_display, delay):
    server = socket.create_connection(("127.0.0.1", X_PORT + server_display))
    for s in (client, server):
        s.setsockopt(socket.IPPROTO_TCP, socket.TCP_NODELAY, 1)
    threading.Thread(target=pipe, args=(client, server, delay), daemon=True).start()
    threading.Thread(target=pipe, args=(server, client, delay), daemon=True).start()


def main():
    server_display, delay = int(sys.argv[1]), float(sys.argv[2]) / 1000
    n, s = listen()
    print(n, flush=True)
    while True:
        client, _ = s.accept()
        serve(client, server_display, delay)


if __name__ == "__main__":
    main()
