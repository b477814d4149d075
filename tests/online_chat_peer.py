#!/usr/bin/env python3
"""A second chat user for the whole-program tests: a small XMPP client over a plain socket (the sandbox's
prosody takes plain authentication without TLS). It logs in, waits for an invitation to a room, joins it,
says its line there and writes every line said in the room to the output file, one "nick<TAB>text" a line,
until the deadline or until the line it waits for (the game's user speaking) has come.

usage: online_chat_peer.py HOST PORT USER PASSWORD NICK LINE OUTPUT SECONDS
"""
import base64
import select
import socket
import sys
import time
import xml.etree.ElementTree as ET

STREAM = ("<?xml version='1.0'?><stream:stream to='localhost' xmlns='jabber:client' "
          "xmlns:stream='http://etherx.jabber.org/streams' version='1.0'>")
MUC_USER = "{http://jabber.org/protocol/muc#user}"
CLIENT = "{jabber:client}"


class Connection:
    def __init__(self, host, port):
        self.socket = socket.create_connection((host, port), timeout=10)
        self.restart()

    def restart(self):
        self.parser = ET.XMLPullParser(events=("start", "end"))
        self.depth = 0
        self.send(STREAM)

    def send(self, text):
        self.socket.sendall(text.encode("utf-8"))

    def stanzas(self, timeout):
        """The complete top-level elements that arrive within the timeout."""
        ready, _, _ = select.select([self.socket], [], [], timeout)
        if not ready:
            return []
        data = self.socket.recv(65536)
        if not data:
            raise EOFError("the server closed the stream")
        self.parser.feed(data)
        found = []
        for event, element in self.parser.read_events():
            if event == "start":
                self.depth += 1
            else:
                self.depth -= 1
                if self.depth == 1:
                    found.append(element)
        return found

    def wait_for(self, predicate, seconds):
        deadline = time.time() + seconds
        while time.time() < deadline:
            for stanza in self.stanzas(0.2):
                if predicate(stanza):
                    return stanza
        raise TimeoutError("no answer")


def local(tag):
    return tag.split("}")[-1]


def log_in(connection, user, password):
    connection.wait_for(lambda s: local(s.tag) == "features", 10)
    token = base64.b64encode(("\0%s\0%s" % (user, password)).encode()).decode()
    connection.send("<auth xmlns='urn:ietf:params:xml:ns:xmpp-sasl' mechanism='PLAIN'>%s</auth>" % token)
    if local(connection.wait_for(lambda s: local(s.tag) in ("success", "failure"), 10).tag) != "success":
        raise RuntimeError("authentication refused")
    connection.restart()
    connection.wait_for(lambda s: local(s.tag) == "features", 10)
    connection.send("<iq type='set' id='bind'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'>"
                    "<resource>peer</resource></bind></iq>")
    connection.wait_for(lambda s: s.get("id") == "bind", 10)
    connection.send("<iq type='set' id='session'><session xmlns='urn:ietf:params:xml:ns:xmpp-session'/></iq>")
    connection.wait_for(lambda s: s.get("id") == "session", 10)
    connection.send("<presence/>")


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def main():
    host, port, user, password, nick, line, output, seconds = sys.argv[1:9]
    deadline = time.time() + float(seconds)
    connection = Connection(host, int(port))
    log_in(connection, user, password)
    heard = open(output, "w", buffering=1)
    heard.write("logged in\n")
    room = None
    while time.time() < deadline:
        for stanza in connection.stanzas(0.2):
            x = stanza.find(MUC_USER + "x")
            if room is None and local(stanza.tag) == "message" and x is not None and x.find(MUC_USER + "invite") is not None:
                room = stanza.get("from").split("/")[0]
                heard.write("invited\t%s\n" % room)
                connection.send("<presence to='%s/%s'><x xmlns='http://jabber.org/protocol/muc'/></presence>" % (room, nick))
            elif local(stanza.tag) == "presence" and room and stanza.get("from") == "%s/%s" % (room, nick):
                if stanza.get("type") is None and line:
                    connection.send("<message to='%s' type='groupchat'><body>%s</body></message>" % (room, escape(line)))
                    line = ""
            elif local(stanza.tag) == "message" and stanza.get("type") == "groupchat":
                body = stanza.find(CLIENT + "body")
                speaker = (stanza.get("from") or "").split("/")[-1]
                if body is not None and body.text is not None:
                    heard.write("%s\t%s\n" % (speaker, body.text))
                    if speaker != nick:
                        return 0
    return 0


if __name__ == "__main__":
    sys.exit(main())
