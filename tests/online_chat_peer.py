#!/usr/bin/env python3
"""A second chat user for the whole-program tests: a small XMPP client over a plain socket (the sandbox's
prosody takes plain authentication without TLS). It logs in, waits for an invitation to a room, joins it,
says its line there and writes every line said in the room to the output file, one "nick<TAB>text" a line,
until the deadline or until the line it waits for (the game's user speaking) has come. With "direct" after the
common arguments it also sends each TEXT as a one-to-one message to ADDRESS (a bare address, user@domain) once it
has joined, before its line in the room, and writes "direct<TAB>address<TAB>text" for each.

With "host" after the common arguments it plays the other side: it makes ROOM, and once the file GO exists (the
game's road writes it as a screenshot when the player waits on a screen that takes invitations) it invites GUEST
there through the room (which forwards the invitation), or with "host-direct" straight to GUEST, as most chat
clients invite to an open room, says its line when the guest has joined (or writes "declined<TAB>address" and ends when the guest
declines instead), and, when TAKEOVER is given, logs in as the guest from another
place (the game's own resource) once that file exists, which the server answers by closing the game's stream.
"--reason TEXT", anywhere after the common arguments, is the invitation's reason ("skate" without it).

usage: online_chat_peer.py HOST PORT USER PASSWORD NICK LINE OUTPUT SECONDS [direct ADDRESS TEXT...]
       online_chat_peer.py HOST PORT USER PASSWORD NICK LINE OUTPUT SECONDS host|host-direct ROOM GUEST GO
                           [TAKEOVER GUEST_PASSWORD] [--reason TEXT]
"""
import os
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


def log_in(connection, user, password, resource="peer"):
    connection.wait_for(lambda s: local(s.tag) == "features", 10)
    token = base64.b64encode(("\0%s\0%s" % (user, password)).encode()).decode()
    connection.send("<auth xmlns='urn:ietf:params:xml:ns:xmpp-sasl' mechanism='PLAIN'>%s</auth>" % token)
    if local(connection.wait_for(lambda s: local(s.tag) in ("success", "failure"), 10).tag) != "success":
        raise RuntimeError("authentication refused")
    connection.restart()
    connection.wait_for(lambda s: local(s.tag) == "features", 10)
    connection.send("<iq type='set' id='bind'><bind xmlns='urn:ietf:params:xml:ns:xmpp-bind'>"
                    "<resource>%s</resource></bind></iq>" % resource)
    connection.wait_for(lambda s: s.get("id") == "bind", 10)
    connection.send("<iq type='set' id='session'><session xmlns='urn:ietf:params:xml:ns:xmpp-session'/></iq>")
    connection.wait_for(lambda s: s.get("id") == "session", 10)
    connection.send("<presence/>")


def escape(text):
    return text.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")


def wait_for_file(connection, path, deadline):
    """Keeps reading the stream until the file exists; False at the deadline."""
    while time.time() < deadline:
        if os.path.exists(path):
            return True
        connection.stanzas(0.1)
    return False


def declined_by(stanza):
    """Who declined, when the stanza is the room's notice of a declined invitation (the address the room gives)."""
    x = stanza.find(MUC_USER + "x")
    decline = x.find(MUC_USER + "decline") if local(stanza.tag) == "message" and x is not None else None
    return None if decline is None else decline.get("from", "")


def invitation(room_jid, guest, direct, reason):
    """The invitation to the room: through the room, or straight to the guest (the room's address an attribute)."""
    if direct:
        return ("<message to='%s@localhost'><x xmlns='jabber:x:conference' jid='%s' reason='%s'/></message>"
                % (guest, room_jid, escape(reason).replace("'", "&apos;")))
    return ("<message to='%s'><x xmlns='http://jabber.org/protocol/muc#user'><invite to='%s@localhost'>"
            "<reason>%s</reason></invite></x></message>" % (room_jid, guest, escape(reason)))


def host_room(connection, nick, line, heard, deadline, host, port, room, guest, go, takeover, guest_password,
              direct, reason):
    room_jid = "%s@conference.localhost" % room
    connection.send("<presence to='%s/%s'><x xmlns='http://jabber.org/protocol/muc'/></presence>" % (room_jid, nick))
    connection.wait_for(lambda s: local(s.tag) == "presence" and s.get("from") == "%s/%s" % (room_jid, nick), 10)
    # A room the server keeps locked until its owner takes the default settings.
    connection.send("<iq type='set' id='instant' to='%s'><query xmlns='http://jabber.org/protocol/muc#owner'>"
                    "<x xmlns='jabber:x:data' type='submit'/></query></iq>" % room_jid)
    connection.wait_for(lambda s: s.get("id") == "instant", 10)
    heard.write("room\t%s\n" % room_jid)
    if not wait_for_file(connection, go, deadline):
        return 1
    connection.send(invitation(room_jid, guest, direct, reason))
    heard.write("invited\t%s\n" % guest)
    while time.time() < deadline and line:
        for stanza in connection.stanzas(0.2):
            decline = declined_by(stanza)
            if decline is not None:
                heard.write("declined\t%s\n" % decline)
                return 0
            if local(stanza.tag) == "presence" and stanza.get("from") == "%s/%s" % (room_jid, guest) \
                    and stanza.get("type") is None:
                heard.write("joined\t%s\n" % guest)
                connection.send("<message to='%s' type='groupchat'><body>%s</body></message>" % (room_jid, escape(line)))
                line = ""
    if line:
        return 1
    if not takeover:
        return 0
    if not wait_for_file(connection, takeover, deadline):
        return 1
    second = Connection(host, int(port))
    log_in(second, guest, guest_password, "OvrinChat")
    heard.write("took over\t%s\n" % guest)
    # The server ends the first session of that address; the new one stays a moment for the game to hear it.
    time.sleep(1)
    return 0


def reason_apart(arguments):
    """The arguments without "--reason TEXT", and TEXT ("skate" when it is not given)."""
    if "--reason" not in arguments[9:]:
        return arguments, "skate"
    at = arguments.index("--reason", 9)
    return arguments[:at] + arguments[at + 2:], arguments[at + 1]


def main():
    argv, reason = reason_apart(sys.argv)
    host, port, user, password, nick, line, output, seconds = argv[1:9]
    deadline = time.time() + float(seconds)
    connection = Connection(host, int(port))
    log_in(connection, user, password)
    heard = open(output, "w", buffering=1)
    heard.write("logged in\n")
    if argv[9:10] in (["host"], ["host-direct"]):
        room, guest, go = argv[10:13]
        takeover, guest_password = (argv[13:15] + ["", ""])[:2]
        return host_room(connection, nick, line, heard, deadline, host, port, room, guest, go, takeover,
                         guest_password, argv[9] == "host-direct", reason)
    address, direct = (argv[10], argv[11:]) if argv[9:10] == ["direct"] else (None, [])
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
                    # The one-to-one messages go out first: the server hands them on in order, so they reach
                    # the game before the room line does.
                    for text in direct:
                        connection.send("<message to='%s' type='chat'><body>%s</body></message>" % (address, escape(text)))
                        heard.write("direct\t%s\t%s\n" % (address, text))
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
