#!/usr/bin/env python3
"""A small scriptable HTTP server for the tests (standard library only).

Listens on 127.0.0.1 on a free port and prints "PORT <n>" on its first line.
It answers each request from a script of routes that the tests set through
control requests, byte for byte as scripted, so that tests can produce
redirect chains, several Set-Cookie fields, stalls and cut-off answers:

  POST /__script   JSON {"/path": route, ...}   adds or replaces routes
  POST /__reset                                  forgets routes and the log,
                                                 settings back to their defaults
  POST /__config   JSON {"idle": seconds}        how long a kept-alive connection
                                                 may sit idle before the server
                                                 closes it (default 5)
  GET  /__log                                    JSON list of the requests seen
                                                 (each with "conn", the number
                                                 of its connection, and "seq",
                                                 its place on that connection)

Connections are kept alive between requests when the request asks for it
(HTTP/1.1 without "Connection: close"), the status line is HTTP/1.1, the
answer has a length or chunks and the route sends no "Connection: close";
otherwise the server closes the connection after its answer, as before.

A route (every key optional):
  status   the status line as sent            (default "HTTP/1.1 200 OK")
  headers  list of header lines as sent; "{port}" becomes the server's port
  body     the body text (sent as Latin-1); "repeat": n repeats it n times
  length   "auto" adds Content-Length (default), "none" sends none, or a number
  mode     "normal"; "chunked" (body in chunks of "chunk" bytes);
           "stall" (reads the request, never answers);
           "close" (closes without answering);
           "truncate" (sends the header and "send" bytes of the body, then
           closes; "send" cuts a chunked body the same way);
           "hold" (sends the whole answer, then keeps the connection open,
           whatever the request asked)
  delay    seconds to wait before answering
  drop     true: close the connection right after the answer without saying
           so (the client finds out when it sends its next request)
  fresh    true: on a connection that has served a request before, close it
           without answering (logged with "dropped"); the same request on a
           new connection is answered

A request is matched by its whole target first, then by its path without the
query; absolute-form targets (from a proxy) are matched by their path.
Unknown paths get a 404 page.
"""
import json
import select
import socket
import socketserver
import sys
import threading
import time
from urllib.parse import urlsplit

ROUTES = {}
LOG = []
LOCK = threading.Lock()
STOP = threading.Event()
PORT = 0
DEFAULT_CONFIG = {"idle": 5.0}
CONFIG = dict(DEFAULT_CONFIG)
CONNECTIONS = [0]


def read_request(sock, pending):
    """Reads one request; pending holds bytes already received after the last."""
    data = pending[0]
    while b"\r\n\r\n" not in data:
        try:
            chunk = sock.recv(65536)
        except OSError:
            return None, None
        if not chunk:
            return None, None
        data += chunk
        if len(data) > 1 << 20:
            return None, None
    head, _, rest = data.partition(b"\r\n\r\n")
    lines = head.decode("latin-1").split("\r\n")
    parts = lines[0].split(" ")
    headers = []
    for line in lines[1:]:
        name, _, value = line.partition(":")
        headers.append([name, value.strip()])
    length = 0
    for name, value in headers:
        if name.lower() == "content-length":
            length = int(value)
    body = rest
    while len(body) < length:
        chunk = sock.recv(65536)
        if not chunk:
            break
        body += chunk
    pending[0] = body[length:]
    body = body[:length]
    request = {
        "method": parts[0] if parts else "",
        "target": parts[1] if len(parts) > 1 else "",
        "version": parts[2] if len(parts) > 2 else "",
        "request_line": lines[0],
        "headers": headers,
    }
    return request, body


def wait_for_peer_close(sock):
    """Keeps the connection until the client goes (or the server stops)."""
    while not STOP.is_set():
        ready, _, _ = select.select([sock], [], [], 0.1)
        if ready:
            try:
                if not sock.recv(65536):
                    return
            except OSError:
                return


def wait_for_next_request(sock, pending):
    """True when the client starts another request before the idle limit."""
    if pending[0]:
        return True
    started = time.monotonic()
    while not STOP.is_set():
        if time.monotonic() - started > float(CONFIG["idle"]):
            return False
        ready, _, _ = select.select([sock], [], [], 0.05)
        if ready:
            return True
    return False


def wants_keep_alive(request):
    if request["version"] != "HTTP/1.1":
        return False
    for name, value in request["headers"]:
        if name.lower() == "connection" and "close" in value.lower():
            return False
    return True


def send_plain(sock, status, headers, body=b""):
    head = status + "\r\n" + "".join(h + "\r\n" for h in headers) + "\r\n"
    sock.sendall(head.encode("latin-1") + body)


class Handler(socketserver.BaseRequestHandler):
    def handle(self):
        sock = self.request
        with LOCK:
            CONNECTIONS[0] += 1
            conn = CONNECTIONS[0]
        pending = [b""]
        seq = 0
        while True:
            if seq > 0 and not wait_for_next_request(sock, pending):
                return
            seq += 1
            request, body = read_request(sock, pending)
            if request is None:
                return
            request["conn"] = conn
            request["seq"] = seq
            if not self.serve(sock, request, body):
                return

    def serve(self, sock, request, body):
        """Answers one request; True when the connection stays open."""
        target = request["target"]
        path = urlsplit(target).path if "://" in target else target.split("?", 1)[0]

        if path == "/__script":
            with LOCK:
                ROUTES.update(json.loads(body.decode("utf-8") or "{}"))
            send_plain(sock, "HTTP/1.1 200 OK", ["Content-Length: 2", "Connection: close"], b"ok")
            return False
        if path == "/__config":
            with LOCK:
                CONFIG.update(json.loads(body.decode("utf-8") or "{}"))
            send_plain(sock, "HTTP/1.1 200 OK", ["Content-Length: 2", "Connection: close"], b"ok")
            return False
        if path == "/__reset":
            with LOCK:
                ROUTES.clear()
                LOG.clear()
                CONFIG.clear()
                CONFIG.update(DEFAULT_CONFIG)
            send_plain(sock, "HTTP/1.1 200 OK", ["Content-Length: 2", "Connection: close"], b"ok")
            return False
        if path == "/__log":
            with LOCK:
                data = json.dumps(LOG).encode("utf-8")
            send_plain(sock, "HTTP/1.1 200 OK",
                       ["Content-Type: application/json", "Content-Length: %d" % len(data), "Connection: close"], data)
            return False

        with LOCK:
            key = urlsplit(target).path + ("?" + urlsplit(target).query if urlsplit(target).query else "") \
                if "://" in target else target
            route = ROUTES.get(key) or ROUTES.get(path)
            if route is not None and route.get("fresh") and request["seq"] > 1:
                request["dropped"] = True
            LOG.append(request)
        if route is None:
            send_plain(sock, "HTTP/1.1 404 Not Found",
                       ["Content-Type: text/html", "Content-Length: 9", "Connection: close"], b"not found")
            return False
        if request.get("dropped"):
            return False
        keep = self.answer(sock, route, request["method"] == "HEAD")
        held = route.get("mode") == "hold"
        return keep and (wants_keep_alive(request) or held) and not route.get("drop")

    def answer(self, sock, route, head):
        """Sends the route's answer; True when it leaves the connection usable."""
        mode = route.get("mode", "normal")
        if route.get("delay"):
            time.sleep(float(route["delay"]))
        if mode == "stall":
            wait_for_peer_close(sock)
            return False
        if mode == "close":
            return False
        body = route.get("body", "").encode("latin-1") * int(route.get("repeat", 1))
        status = route.get("status", "HTTP/1.1 200 OK")
        headers = [h.replace("{port}", str(PORT)) for h in route.get("headers", [])]
        length = route.get("length", "auto")
        if mode == "chunked":
            headers.append("Transfer-Encoding: chunked")
        elif length == "auto":
            headers.append("Content-Length: %d" % len(body))
        elif length != "none":
            headers.append("Content-Length: %d" % int(length))
        persistent = status.startswith("HTTP/1.1") and \
            not any(h.lower().replace(" ", "") == "connection:close" for h in headers)
        if head:
            send_plain(sock, status, headers)
            return persistent
        if mode == "chunked":
            size = int(route.get("chunk", 7)) or 7
            out = b""
            for i in range(0, len(body), size):
                piece = body[i:i + size]
                out += b"%x\r\n" % len(piece) + piece + b"\r\n"
            out += b"0\r\n\r\n"
            send_plain(sock, status, headers, out[:int(route["send"])] if "send" in route else out)
            return persistent and "send" not in route
        if mode == "truncate":
            send_plain(sock, status, headers, body[:int(route.get("send", 0))])
            return False
        send_plain(sock, status, headers, body)
        if mode == "hold":
            return True
        return persistent and length != "none"


class Server(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True


def main():
    global PORT
    server = Server(("127.0.0.1", 0), Handler)
    PORT = server.server_address[1]
    sys.stdout.write("PORT %d\n" % PORT)
    sys.stdout.flush()
    thread = threading.Thread(target=server.serve_forever, daemon=True)
    thread.start()
    try:
        # Ends when the test closes our standard input (or kills us).
        while sys.stdin.read(4096):
            pass
    except KeyboardInterrupt:
        pass
    STOP.set()
    server.shutdown()
    server.server_close()


if __name__ == "__main__":
    main()
