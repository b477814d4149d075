#!/usr/bin/env python3
"""Stand-in for the maker's web service, for the SDK's tests. Loopback only.

Serve:  ovrin_peer.py serve ALPHABET SCRIPT LOGDIR
  Listens on 127.0.0.1 on a free port and prints the port on the first line of standard output. SCRIPT holds one
  answer per line, used in the order requests arrive: "MODE<TAB>BODY" where MODE is normal, lower (lower-case
  content-length), split (the header in two writes), chunked, smallchunks (chunks of 16 bytes), close (no length,
  body ends at close), drop (announces more than it sends, then closes), overlong (sends more than it announces,
  then keeps the connection open), redirect
  (a 302 with the body), hang (never answers), range (a file
  server that honours "Range: bytes=A-B" and "bytes=A-" with 206) or norange (one that ignores Range and sends
  the whole file with 200). Each request is logged before it is answered as
  LOGDIR/N.txt ("field<TAB>value" lines, values with \\, \\t and \\n escaped) and LOGDIR/N.body (raw body).
  The "request" field is the value of "b" decoded with ALPHABET. Stops by itself after two minutes.

Sandbox:  ovrin_peer.py sandbox ALPHABET LOGDIR [PORT [LIFETIME [CHAT_FOLDER [TEXTS]]]]
  The same server answering every request from the demo service of ovrin_sandbox.py (accounts, friends,
  messages, trophies) instead of a script; port 0 (the default) lets the system choose. Logs like serve, and
  writes what the service holds after each request to LOGDIR/state.txt. Stops by itself after LIFETIME seconds
  (default two minutes; 0 runs until it is stopped). With CHAT_FOLDER, prosody's folder of the same accounts,
  a changed name or password changes the chat account too. TEXTS "long" sends the longest texts and names the
  client keeps (ovrin_sandbox.LONG_NAME and the others); "hostile" all a hostile service sends at once
  (ovrin_sandbox.HOSTILE_FRIENDS and the others); "bloated" the demo data with every picture carrying chunks that
  take gigabytes once read (ovrin_sandbox.bloat_chunks); "hostile-bloated" the hostile data with every picture
  carrying one of an assortment of chunk sets (ovrin_sandbox.with_chunks); "demo", the default, the demo data alone.

Check an upload:  ovrin_peer.py check-upload LOGDIR/N ORIGINAL_FILE
  Parses the multipart body with the email package and checks the part "file" of type "video/avi": bytes 0-3
  are the big-endian raw length and zlib.decompress of the rest equals ORIGINAL_FILE. Exit status 0 when so.
"""
import os
import socketserver
import sys
import threading
import time
import urllib.parse

import ovrin_sandbox  # beside this file

LIFETIME_SECONDS = 120


def escape(value):
    return value.replace("\\", "\\\\").replace("\t", "\\t").replace("\n", "\\n").replace("\r", "\\r")


class Peer(socketserver.ThreadingTCPServer):
    daemon_threads = True
    allow_reuse_address = True

    def __init__(self, alphabet, script, logdir, service=None, port=0):
        super().__init__(("127.0.0.1", port), Handler)
        self.service = service
        self.alphabet = alphabet
        self.script = script
        self.logdir = logdir
        self.count = 0
        self.lock = threading.Lock()

    def next_answer(self):
        with self.lock:
            index = self.count
            self.count += 1
        if index < len(self.script):
            return index, self.script[index]
        return index, ("normal", "unscripted")


class Handler(socketserver.StreamRequestHandler):
    def read_request(self):
        head = b""
        while b"\r\n\r\n" not in head:
            chunk = self.request.recv(4096)
            if not chunk:
                return None
            head += chunk
        head, _, body = head.partition(b"\r\n\r\n")
        lines = head.decode("latin-1").split("\r\n")
        method, target, _ = lines[0].split(" ", 2)
        headers = {}
        for line in lines[1:]:
            name, _, value = line.partition(":")
            headers[name.strip().lower()] = value.strip()
        length = int(headers.get("content-length", "0"))
        while len(body) < length:
            chunk = self.request.recv(65536)
            if not chunk:
                break
            body += chunk
        return method, target, headers, body

    def log(self, index, method, target, headers, body):
        # The request line carries the whole URL, scheme and host included.
        parts = urllib.parse.urlsplit(target)
        path, query = parts.path, parts.query
        fields = {"method": method, "target": target, "path": path}
        form = urllib.parse.parse_qs(query, keep_blank_values=True)
        if headers.get("content-type", "").startswith("application/x-www-form-urlencoded"):
            form.update(urllib.parse.parse_qs(body.decode("latin-1"), keep_blank_values=True))
        for key, values in form.items():
            fields["form:" + key] = values[0]
        if "b" in form:
            fields["request"] = ovrin_sandbox.decode_blob(form["b"][0], self.server.alphabet).decode("latin-1")
        for name, value in headers.items():
            fields["header:" + name] = value
        base = os.path.join(self.server.logdir, str(index))
        with open(base + ".body.tmp", "wb") as f:
            f.write(body)
        os.replace(base + ".body.tmp", base + ".body")
        with open(base + ".txt.tmp", "w", encoding="latin-1") as f:
            for key, value in fields.items():
                f.write(key + "\t" + escape(value) + "\n")
        os.replace(base + ".txt.tmp", base + ".txt")
        return fields

    def handle(self):
        request = self.read_request()
        if request is None:
            return
        index, (mode, body) = self.server.next_answer()
        fields = self.log(index, *request)
        if self.server.service:
            mode, body = "normal", self.server.service.answer(fields.get("request", ""),
                                                              request[2].get("content-type", ""), request[3])
        payload = body.encode("latin-1")
        headers = request[2]
        send = self.request.sendall
        if mode == "hang":
            time.sleep(30)
        elif mode == "normal":
            send(b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: %d\r\n\r\n" % len(payload) + payload)
        elif mode == "lower":
            send(b"HTTP/1.1 200 OK\r\ncontent-type: text/plain\r\ncontent-length: %d\r\n\r\n" % len(payload) + payload)
        elif mode == "split":
            whole = b"HTTP/1.1 200 OK\r\nContent-Type: text/plain\r\nContent-Length: %d\r\n\r\n" % len(payload)
            send(whole[:20])
            time.sleep(0.3)
            send(whole[20:] + payload)
        elif mode == "chunked":
            half = len(payload) // 2
            send(b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n")
            for piece in (payload[:half], payload[half:]):
                if piece:
                    send(b"%x\r\n" % len(piece) + piece + b"\r\n")
            send(b"0\r\n\r\n")
        elif mode == "smallchunks":
            wire = b"".join(b"%x\r\n" % len(payload[i:i + 16]) + payload[i:i + 16] + b"\r\n"
                            for i in range(0, len(payload), 16))
            send(b"HTTP/1.1 200 OK\r\nTransfer-Encoding: chunked\r\n\r\n" + wire + b"0\r\n\r\n")
        elif mode == "close":
            send(b"HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + payload)
        elif mode == "range" and "range" in headers:
            first, _, last = headers["range"].partition("=")[2].partition("-")
            end = int(last) + 1 if last else len(payload)
            part = payload[int(first):end]
            send(b"HTTP/1.1 206 Partial Content\r\nContent-Range: bytes %d-%d/%d\r\nContent-Length: %d\r\n\r\n"
                 % (int(first), int(first) + len(part) - 1, len(payload), len(part)) + part)
        elif mode in ("range", "norange"):
            send(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n" % len(payload) + payload)
        elif mode == "redirect":
            send(b"HTTP/1.1 302 Found\r\nLocation: /elsewhere\r\nContent-Length: %d\r\n\r\n" % len(payload) + payload)
        elif mode == "drop":
            send(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n" % (len(payload) + 100) + payload)
        elif mode == "overlong":
            send(b"HTTP/1.1 200 OK\r\nContent-Length: %d\r\n\r\n" % len(payload) + payload + b"|more past the length")
            time.sleep(30)


def serve(alphabet, script_path, logdir):
    script = []
    with open(script_path, encoding="latin-1") as f:
        for line in f.read().split("\n"):
            if line:
                mode, _, body = line.partition("\t")
                script.append((mode, body))
    server = Peer(alphabet, script, logdir)
    threading.Timer(LIFETIME_SECONDS, server.shutdown).start()
    print(server.server_address[1], flush=True)
    server.serve_forever()
    os._exit(0)


def sandbox(alphabet, logdir, port, lifetime, chat_folder, texts):
    service = ovrin_sandbox.Service(os.path.join(logdir, "state.txt"), chat_folder, texts == "long",
                                    texts in ("hostile", "hostile-bloated"), texts in ("bloated", "hostile-bloated"))
    server = Peer(alphabet, [], logdir, service, port)
    if lifetime > 0:
        threading.Timer(lifetime, server.shutdown).start()
    print(server.server_address[1], flush=True)
    server.serve_forever()
    os._exit(0)


def check_upload(logbase, original_path):
    fields = {}
    with open(logbase + ".txt", encoding="latin-1") as f:
        for line in f.read().split("\n"):
            if line:
                key, _, value = line.partition("\t")
                fields[key] = value
    with open(logbase + ".body", "rb") as f:
        body = f.read()
    with open(original_path, "rb") as f:
        original = f.read()
    upload = ovrin_sandbox.upload_payload(fields["header:content-type"], body)
    if isinstance(upload, str):
        return upload
    replay, name = upload
    if replay != original:
        return "the uploaded replay (%d bytes) differs from the file (%d bytes)" % (len(replay), len(original))
    print("filename", name)
    return None


if __name__ == "__main__":
    if sys.argv[1] == "serve":
        serve(sys.argv[2], sys.argv[3], sys.argv[4])
    elif sys.argv[1] == "sandbox":
        arguments = sys.argv[4:] + ["0", str(LIFETIME_SECONDS), "", "demo"][len(sys.argv[4:]):]
        sandbox(sys.argv[2], sys.argv[3], int(arguments[0]), int(arguments[1]), arguments[2] or None, arguments[3])
    elif sys.argv[1] == "check-upload":
        problem = check_upload(sys.argv[2], sys.argv[3])
        if problem:
            print(problem)
            sys.exit(1)
