"""A display that is there but will not talk: listens on a Unix socket (an X display
number's abstract and file sockets, or a Wayland socket's path) and, for every connection,
either never answers ("silent") or closes it at once ("close"); or holds the socket bound but
never listens ("refuse"), so that connecting is refused as to a server that is not there. Prints
the X display number or the path once it is held, and runs until it is stopped.
  mute_display.py silent|close|refuse x FIRST_NUMBER
  mute_display.py silent|close|refuse path SOCKET_PATH"""
import os
import signal
import socket
import sys
import threading

mode, kind, where = sys.argv[1:4]
listeners = []
cleanup = []
if kind == "x":
    # The first free display number from FIRST_NUMBER up, held by its lock file as a server
    # holds it.
    n = int(where)
    while True:
        lock = "/tmp/.X%d-lock" % n
        try:
            fd = os.open(lock, os.O_WRONLY | os.O_CREAT | os.O_EXCL, 0o444)
        except FileExistsError:
            n += 1
            continue
        s = socket.socket(socket.AF_UNIX)
        try:
            s.bind("\0/tmp/.X11-unix/X%d" % n)
        except OSError:
            os.close(fd)
            os.unlink(lock)
            n += 1
            continue
        os.write(fd, b"%10d\n" % os.getpid())
        os.close(fd)
        cleanup.append(lock)
        listeners.append(s)
        break
    name = str(n)
else:
    s = socket.socket(socket.AF_UNIX)
    s.bind(where)
    cleanup.append(where)
    listeners.append(s)
    name = where

held = []


def serve(listener):
    listener.listen(64)
    while True:
        conn, _ = listener.accept()
        if mode == "close":
            conn.close()
        else:
            held.append(conn)  # read nothing, answer nothing


def stop(*_):
    for path in cleanup:
        try:
            os.unlink(path)
        except OSError:
            pass
    os._exit(0)


signal.signal(signal.SIGTERM, stop)
for listener in listeners if mode != "refuse" else []:
    threading.Thread(target=serve, args=(listener,), daemon=True).start()
print(name, flush=True)
while True:
    signal.pause()
