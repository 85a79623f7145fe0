#!/usr/bin/env python3
"""A web server for the update tests: serves the files of one folder on 127.0.0.1
and misbehaves on request.

Usage: http_test_server.py ROOT

It listens on a free port and prints that port as the first line of its output.
ROOT/.behaviours holds one line per misbehaving path, "<path> <behaviour>":

    404            answers 404 with an HTML error page
    html           answers 200 with an HTML page instead of the file
    empty          answers 200 with an empty body
    truncate       announces the file's full length, sends half of it and hangs up
    redirect:URL   answers 302 pointing at URL
    stall          accepts the request and sends nothing
    stall-body     sends the headers and a few bytes, then nothing

Every requested path is appended to ROOT/.requests. The server stops by itself
when the process that started it goes away, and after a fixed lifetime.
"""

import functools
import http.server
import os
import sys
import threading
import time

MAX_LIFETIME_SECONDS = 600
STALL_SECONDS = 30

stopping = threading.Event()


def read_behaviours(root):
    behaviours = {}
    try:
        with open(os.path.join(root, ".behaviours"), encoding="utf-8") as f:
            for line in f:
                parts = line.split(None, 1)
                if len(parts) == 2:
                    behaviours[parts[0]] = parts[1].strip()
    except FileNotFoundError:
        pass
    return behaviours


class Handler(http.server.SimpleHTTPRequestHandler):
    def __init__(self, *args, root, **kwargs):
        self.root = root
        super().__init__(*args, directory=root, **kwargs)

    def log_message(self, format, *args):
        pass

    def record(self, path):
        with open(os.path.join(self.root, ".requests"), "a", encoding="utf-8") as f:
            f.write(path + "\n")

    def file_bytes(self, path):
        local = os.path.join(self.root, path.lstrip("/"))
        try:
            with open(local, "rb") as f:
                return f.read()
        except OSError:
            return b""

    def send_body(self, status, body, content_type="application/octet-stream", length=None):
        self.send_response(status)
        self.send_header("Content-Type", content_type)
        self.send_header("Content-Length", str(len(body) if length is None else length))
        self.end_headers()
        self.wfile.write(body)
        self.wfile.flush()

    def stall(self):
        stopping.wait(STALL_SECONDS)
        self.close_connection = True

    def do_GET(self):
        path = self.path.split("?", 1)[0]
        self.record(path)
        behaviour = read_behaviours(self.root).get(path)

        if behaviour is None:
            return super().do_GET()
        if behaviour == "404":
            return self.send_error(404, "Not Found")
        if behaviour == "html":
            return self.send_body(200, b"<html><body><h1>Welcome</h1></body></html>\n", "text/html")
        if behaviour == "empty":
            return self.send_body(200, b"")
        if behaviour == "truncate":
            body = self.file_bytes(path)
            self.send_body(200, body[: len(body) // 2], length=len(body))
            self.close_connection = True
            return
        if behaviour.startswith("redirect:"):
            self.send_response(302)
            self.send_header("Location", behaviour[len("redirect:"):])
            self.send_header("Content-Length", "0")
            self.end_headers()
            return
        if behaviour == "stall":
            return self.stall()
        if behaviour == "stall-body":
            body = self.file_bytes(path) or b"\xf0"
            self.send_response(200)
            self.send_header("Content-Length", str(len(body) + 1000))
            self.end_headers()
            self.wfile.write(body[:4])
            self.wfile.flush()
            return self.stall()
        self.send_error(500, "Unknown behaviour " + behaviour)


def watch_parent(server, parent):
    deadline = time.monotonic() + MAX_LIFETIME_SECONDS
    while os.getppid() == parent and time.monotonic() < deadline:
        time.sleep(0.5)
    stopping.set()
    server.shutdown()


def main():
    root = os.path.abspath(sys.argv[1])
    handler = functools.partial(Handler, root=root)
    server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
    server.daemon_threads = True
    threading.Thread(target=watch_parent, args=(server, os.getppid()), daemon=True).start()
    print(server.server_address[1], flush=True)
    server.serve_forever()


if __name__ == "__main__":
    main()
