"""A small online service for trying the online screens: demo accounts, friends, messages and trophies,
answered by function id in the service's protocol ("f|<id>|r|s|<payload>" or "f|<id>|r|e|<code>").

Used by ovrin_peer.py (its "sandbox" command) and by scripts/online-sandbox, which also starts prosody with
the same accounts. Everything lives in memory: a restart gives the demo data again.
"""
import base64
import email.parser
import email.policy
import os
import struct
import threading
import zlib

# Name, password, user number (also the session id the service hands out), country, e-mail.
ACCOUNTS = [
    ("alice", "skate1", 1001, "FR", "alice@example.invalid"),
    ("bob", "skate2", 1002, "US", "bob@example.invalid"),
    ("carol", "skate3", 1003, "DE", "carol@example.invalid"),
]
FRIENDS = [("alice", "bob"), ("alice", "carol")]
# The language a user's friends write to him in (their invitations); English unless named here.
LANGUAGES = {"carol": "DE"}
TERMS_DATE = "2026-01-01"
TERMS_TEXT = " ".join([
    "Terms of use of the demo service.",
    "Be kind to other skaters: no insults, no spam, no cheating in the trophy lists.",
    "Keep your password to yourself; the service never asks for it in a message.",
    "Messages and chat are for skaters: share your best lines, meet at the park, trade tips.",
    "Pictures you upload as your avatar must be your own.",
    "The sandbox keeps everything in memory and forgets it when it stops, so nothing you write here is kept.",
    "Trophies earned offline are awarded to the account you bind them to, once.",
    "The service may be down for maintenance now and then; the game goes on without it.",
    "Friends see your name, your country, your reputation and your trophies; strangers see your name only.",
    "Ratings of other skaters are honest or not given at all.",
    "Chat rooms are open to every skater who is invited; leave a room when you are done.",
    "Messages are kept until you delete them; deleting a sent message removes only your copy.",
    "Advertising in the main menu comes from the service and links nowhere in this sandbox.",
    "If your account is used from another place, the older session is closed.",
    "Accounts that break these terms may be blocked.",
    "These terms may change; you are asked again when they do.",
    "By ticking the box below you accept these terms.",
])
ATTENTION = "Welcome to the sandbox."
GAME = ("1", "Skate City", 120)
# The user's games (product id, name, trophy points) with every trophy of each and the ones each user earned.
GAMES = [GAME, ("2", "Harbour Jam", 40)]
TROPHIES = [
    (1, "First ollie", "Land your first ollie", 10),
    (2, "Grind master", "Grind 50 metres in one go", 20),
    (3, "High flyer", "Jump over the big gap", 30),
]
GAME_TROPHIES = {
    "1": TROPHIES + [
        (4, "Night session", "Skate after sunset in the old town", 10),
        (5, "Stair set", "Ollie down the twelve stairs of the town hall", 20),
        (6, "Kickflip king", "Land ten kickflips in a row without falling", 30),
        (7, "Park regular", "Visit the skate park on five days", 10),
        (8, "Long manual", "Hold a manual for twenty metres", 20),
        (9, "Gap hunter", "Clear every gap of the harbour", 40),
        (10, "Full combo", "Chain eight tricks in one combo", 50),
    ],
    "2": [
        (21, "Dock rider", "Ride the whole length of the dock", 10),
        (22, "Crane grind", "Grind the crane's rail", 30),
    ],
}
EARNED = {"alice": {1, 3, 6, 21}, "bob": {1}, "carol": {22}}
# The games each user owns, in the order of the user's game list; the others own every game.
OWNED = {"carol": ["2", "1"]}
# The avatars of the avatar list; state 1 marks one that cannot be chosen.
AVATARS = [("d%d" % (2000 + i), 1 if i == 11 else 0) for i in range(1, 13)]
ADVERTISING = ("<rss><channel><item><title>Skate the city tonight!</title><description>Meet us at the park"
               "</description><link>http://example.invalid/</link><fileType>png</fileType>"
               "<attachment_id>0</attachment_id></item></channel></rss>")

def wire(text):
    """A text as the service sends it: its UTF-8 bytes, one character of the answer each (answers go out in
    Latin-1)."""
    return text.encode("utf-8").decode("latin-1")


# The longest texts and names the client keeps of each kind, accented and broken into lines as a service may send
# them (the "long texts" service): a friend's name and the game he plays (127 bytes each), his message's title (as
# long as its header of 255 bytes holds) and its body, his friend request, a game's name, a trophy's name (lines
# each narrower than its place) and description, the user's e-mail (127 bytes) and the advertising title.
LONG_NAME = wire("\u00e9" * 45 + "\n" + "\u00f1" * 18)
LONG_NUMBER = 1004
LONG_GAME = wire("Skate \u00c9" * 15 + "\nSkate")
LONG_TITLE = "\u00c9t\u00e9 " * 11 + "\u00e9t\u00e9"
LONG_BODY = ("\u00c9t\u00e9 \u00e0 la plage, skate et glaces. " * 12).strip()
LONG_REQUEST = wire("\u00c9\u00e9\u00e8 voudrait \u00eatre ton ami, " * 20 + "\nami ?")
LONG_GAME_NAME = wire("City\n" + "\u00c9\u00e9" * 29)
LONG_TROPHY = (1, wire("Ollie\n" + "\u00c9\u00e9\n" * 20 + "ollie"), wire(("\u00c9t\u00e9 " * 21).strip()), 10)
LONG_EMAIL = wire("alice@" + "\u00e9" * 28 + "\n" + "\u00e9" * 28 + ".example")
LONG_ADVERTISING_TITLE = wire("Skate the city tonight!" + "\n\u00c9t\u00e9" * 17)

# The request alphabet (the "b" field and the video service's scrambled password are written in it).
ALPHABET = "S64xUalb20WpEmLd13YjfPvh_tJizVDC9oeukwRB8IyX5H7NcTKFOGrZnM-QAgqs"
# The hostile service: all a service (anyone on the path of plain HTTP) can make the client keep, at once. alice
# has as many friends as a list holds; their avatars are 2048 x 2048 pictures of a few kilobytes, some answers are
# no picture at all (11 MB of Base64, or a few kilobytes), one avatar id holds a right-to-left override and a
# byte that begins no UTF-8 character, one is named as a picture a user may keep in the data folder ("holiday"),
# and two differ only after a NUL (each gets a picture of its own); bob's newest message has a title longer than a
# header's 255 bytes (the one before it the same text, short), and the advertising title holds control characters
# and a NUL.
HOSTILE_FRIENDS = 256
HOSTILE_HUGE_ANSWERS = (5, 133)  # friends whose avatar answer is 11 MB of no picture
HOSTILE_UNSAFE_FRIEND = 77
HOSTILE_UNSAFE_AVATAR = wire("h\u202egnp") + "\xff"
HOSTILE_NAMED_AVATARS = {78: "holiday", 0: "n\x00a", 1: "n\x00b"}
HOSTILE_TITLE_TEXT = "A title that goes on and on " * 12
HOSTILE_TITLE = base64.b64encode(HOSTILE_TITLE_TEXT.encode("ascii")).decode("ascii")
HOSTILE_ADVERTISING_TITLE = "Skate\x01 the city\x00 tonight\x1b!"
# With pictures of every kind (below), alice's newest sent message has an accented title longer than a sent list
# keeps (127 bytes, which end inside a character), the one before it the same text, short (but for its Base64, which
# the sent list once cut to 128 bytes: under that).
HOSTILE_SENT_TITLE_TEXT = "WW \u00c9t\u00e9 WW " * 30
HOSTILE_SENT_TITLE_SHORT = HOSTILE_SENT_TITLE_TEXT[:70]


def hostile_friend_avatar(i):
    """The avatar id of alice's i-th made-up friend: x for an answer of 11 MB, y for one of a few kilobytes that is
    no picture, h (the holiday one too) for a large picture, and the two ids with a NUL a small picture each."""
    if i == HOSTILE_UNSAFE_FRIEND:
        return HOSTILE_UNSAFE_AVATAR
    if i in HOSTILE_NAMED_AVATARS:
        return HOSTILE_NAMED_AVATARS[i]
    if i in HOSTILE_HUGE_ANSWERS:
        return "x%d" % i
    return ("y%d" if i % 16 == 9 else "h%d") % i


def png_chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF)


def large_avatar_png(side=2048, orange=b"\xf0\x80\x08"):
    """A side x side PNG of one dark colour but for the 64 x 64 square the screens draw (its last rows' first
    columns): light at its top left, orange (or the colour given) elsewhere."""
    dark, light = b"\x30\x60\xa0", b"\xfa\xfa\xfa"
    plain = b"\0" + dark * side
    lit = b"\0" + light * 20 + orange * 44 + dark * (side - 64)
    warm = b"\0" + orange * 64 + dark * (side - 64)
    raw = plain * (side - 64) + lit * 20 + warm * 44

    header = struct.pack(">IIBBBBB", side, side, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + png_chunk(b"IDAT", zlib.compress(raw, 9))
            + png_chunk(b"IEND", b""))


# The replay upload's multipart boundary.
UPLOAD_BOUNDARY = "----ZEL_HTTP_POST_AVI"

# Error codes of the service.
WRONG_LOGIN = 47
NAME_TAKEN = 1001
UNKNOWN_USER = 58
NOT_LOGGED_IN = 41
BAD_UPLOAD = 40
# The function id of the replay upload, the one request with a body the service reads.
VIDEO_DATA = 106


def avatar_png(seed, size=64):
    """A size x size PNG, a different pattern per seed (a light corner so that the picture is not symmetric)."""
    rows = []
    for y in range(size):
        row = bytearray([0])
        for x in range(size):
            light = x < 20 and y < 20
            row += bytes((250, 250, 250) if light else ((seed * 70 + x * 3) % 256, (y * 4) % 256, 160))
        rows.append(bytes(row))

    header = struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)
    return (b"\x89PNG\r\n\x1a\n" + png_chunk(b"IHDR", header) + png_chunk(b"IDAT", zlib.compress(b"".join(rows)))
            + png_chunk(b"IEND", b""))


# The "bloated pictures" service: before its image data every picture carries chunks a picture does not need, which
# an image library's defaults inflate and keep: 28 compressed texts of 7.9 MB each once inflated, one compressed
# international text and one colour profile of as much, and a plain text; under the picture cache's 256 KB a file,
# 240 MB once read.
BLOATED_MEGABYTES = 7900000
_bloat = []


def bloat_chunks():
    if not _bloat:
        text = zlib.compress(b"a" * BLOATED_MEGABYTES, 9)
        profile = (struct.pack(">I", BLOATED_MEGABYTES) + bytes(4) + struct.pack(">I", 0x02100000) + b"mntrRGB XYZ "
                   + bytes(12) + b"acsp" + bytes(28) + struct.pack(">III", 0xF6D6, 0x10000, 0xD32D))
        profile += bytes(BLOATED_MEGABYTES - len(profile))
        _bloat.append(png_chunk(b"zTXt", b"Comment\0\0" + text) * 28
                      + png_chunk(b"iTXt", b"XML:com.adobe.xmp\0\1\0\0\0" + text)
                      + png_chunk(b"iCCP", b"icc\0\0" + zlib.compress(profile, 9))
                      + png_chunk(b"tEXt", b"Title\0" + b"t" * 1000))
    return _bloat[0]


def bloated(png):
    """The PNG with the bloat's chunks between its header and its image data."""
    after_header = 8 + 25
    return png[:after_header] + bloat_chunks() + png[after_header:]


# The hostile service with pictures of every kind (--hostile with --bloated-pictures): every picture carries one set
# of chunks it does not need, chosen by its number, so that a list of pictures holds them all: the bloat above;
# hundreds of plain texts; hundreds of compressed texts, some of 7.9 MB once inflated; hundreds of international
# texts, plain and compressed; a colour profile and suggested palettes; hundreds of chunks of kinds no reader knows;
# 64 MB of image data past the last row; and, for a few friends' avatars only, 400 compressed texts of 7.9 MB each,
# a file too large to be cached that is fetched again on every visit. All but the last stay under the picture
# cache's 256 KB a file. A friend's large avatar shows its set's colour where it would be orange.
ASSORTED_KINDS = 7
OVERSIZED_KIND = 7
ASSORTED_COLOURS = [(240, 128, 8), (200, 40, 200), (40, 200, 60), (230, 220, 40), (40, 200, 220), (220, 40, 40),
                    (130, 90, 240), (250, 160, 190)]
PAST_LAST_ROW_BYTES = 64 * 1024 * 1024
_assorted = {}


def _text_bomb(kind, keyword, prefix=b""):
    return png_chunk(kind, keyword + b"\0" + prefix + zlib.compress(b"a" * BLOATED_MEGABYTES, 9))


def _suggested_palette(name, depth, entries):
    size = 6 if depth == 8 else 10
    return png_chunk(b"sPLT", name + b"\0" + bytes([depth]) + bytes(range(256)) * (entries * size // 256)
                     + bytes(entries * size % 256))


def _assorted_chunks(kind):
    """The chunks set `kind` puts between a picture's header and its image data."""
    if kind == 0:
        return bloat_chunks()
    if kind == 1:
        return b"".join(png_chunk(b"tEXt", b"Comment %d\0" % n + b"t" * 300) for n in range(600))
    if kind == 2:
        return (_text_bomb(b"zTXt", b"Comment", b"\0") * 24
                + b"".join(png_chunk(b"zTXt", b"Note %d\0\0" % n + zlib.compress(b"note %d" % n)) for n in range(300)))
    if kind == 3:
        plain = "\u00c9t\u00e9 sur la rampe ".encode("utf-8") * 10
        return (b"".join(png_chunk(b"iTXt", b"Title %d\0\0\0fr\0Titre\0" % n + plain) for n in range(300))
                + _text_bomb(b"iTXt", b"XML:com.adobe.xmp", b"\1\0\0\0") * 8)
    if kind == 4:
        profile = (struct.pack(">I", BLOATED_MEGABYTES) + bytes(4) + struct.pack(">I", 0x02100000) + b"mntrRGB XYZ "
                   + bytes(12) + b"acsp" + bytes(28) + struct.pack(">III", 0xF6D6, 0x10000, 0xD32D))
        profile += bytes(BLOATED_MEGABYTES - len(profile))
        return (png_chunk(b"iCCP", b"icc\0\0" + zlib.compress(profile, 9)) + _suggested_palette(b"eight", 8, 10000)
                + _suggested_palette(b"more", 8, 10000) + _suggested_palette(b"sixteen", 16, 10000))
    if kind == 5:
        return (b"".join(png_chunk(t, b"u" * 250) for t in (b"prVt", b"skAt", b"zzZz") * 200)
                + png_chunk(b"biGs", bytes(64 * 1024 + 1)))
    if kind == 6:
        return png_chunk(b"tEXt", b"Title\0past the last row")
    return _text_bomb(b"zTXt", b"Comment", b"\0") * 400


def with_chunks(png, kind):
    """The PNG (one of the service's own: a header, one image data chunk, the end) with the chunks of set `kind`
    between its header and its image data; set 6 also deflates PAST_LAST_ROW_BYTES zeros after the rows, in image
    data chunks of 8 KB."""
    key = (png, kind)
    if key not in _assorted:
        after_header = 8 + 25
        (length,) = struct.unpack(">I", png[after_header:after_header + 4])
        image = png[after_header:after_header + 12 + length]
        if kind == 6:
            stream = zlib.compress(zlib.decompress(image[8:-4]) + bytes(PAST_LAST_ROW_BYTES), 9)
            image = b"".join(png_chunk(b"IDAT", stream[i:i + 8192]) for i in range(0, len(stream), 8192))
        _assorted[key] = (png[:after_header] + _assorted_chunks(kind) + image
                          + png[after_header + 12 + length:])
    return _assorted[key]


def assorted_kind_of_friend(i):
    """The set of chunks alice's i-th made-up friend's large avatar carries."""
    return OVERSIZED_KIND if i % 32 == 7 else i % ASSORTED_KINDS


def decode_blob(text, alphabet=ALPHABET):
    """The bytes of a text in the request alphabet: six bits a character, the lowest first."""
    values = {c: i for i, c in enumerate(alphabet)}
    bits = 0
    held = 0
    out = bytearray()
    length = 6 * len(text) // 8
    for c in text:
        bits |= values[c] << held
        held += 6
        if held >= 8:
            if len(out) < length:
                out.append(bits & 0xFF)
            bits >>= 8
            held -= 8
    return bytes(out)


def upload_payload(content_type, body):
    """The replay an upload carries (its part "file" of type "video/avi": a big-endian length, then the zlib
    stream) and the part's file name, or the text of what is wrong with the upload."""
    raw = b"Content-Type: " + content_type.encode("latin-1") + b"\r\n\r\n" + body
    message = email.parser.BytesParser(policy=email.policy.HTTP).parsebytes(raw)
    if message.get_boundary() != UPLOAD_BOUNDARY:
        return "boundary " + str(message.get_boundary())
    parts = [p for p in message.iter_parts() if p.get_param("name", header="content-disposition") == "file"]
    if len(parts) != 1:
        return "no single part named file"
    if parts[0].get_content_type() != "video/avi":
        return "content type " + parts[0].get_content_type()
    data = parts[0].get_payload(decode=True)
    if len(data) < 4:
        return "no length"
    (length,) = struct.unpack(">I", data[:4])
    try:
        replay = zlib.decompress(data[4:])
    except zlib.error as error:
        return "not a zlib stream: %s" % error
    if length != len(replay):
        return "length %d, the stream holds %d" % (length, len(replay))
    return replay, parts[0].get_filename()


def b64(text):
    return base64.b64encode(text.encode("utf-8")).decode("ascii")


class Service:
    def __init__(self, state_file=None, chat_folder=None, long_texts=False, hostile=False, bloated_pictures=False):
        """state_file: where the service writes what it holds after every request (state_lines); chat_folder:
        prosody's folder of the same accounts, kept in step when a name or a password changes; long_texts: the
        demo data with the longest texts and names the client keeps (LONG_NAME and the others): a third friend of
        alice's, who plays a game and has written to her and asked to be her friend, the first game's and its
        first trophy's names, alice's e-mail and the advertising title; hostile: the demo data with all a hostile
        service sends at once (HOSTILE_FRIENDS and the others); bloated_pictures: every picture it sends carries the
        chunks of bloat_chunks; both: the hostile data with every picture carrying one set of with_chunks."""
        self.hostile = hostile
        self.bloated_pictures = bloated_pictures
        self.assorted = hostile and bloated_pictures
        self.large_avatar = base64.b64encode(large_avatar_png()).decode("ascii") if hostile else ""
        # The large avatar of each set of chunks, in its set's colour.
        self.large_avatars = [base64.b64encode(with_chunks(large_avatar_png(orange=bytes(colour)), kind)).decode("ascii")
                              for kind, colour in enumerate(ASSORTED_COLOURS)] if self.assorted else []
        self.state_file = state_file
        self.chat_folder = chat_folder
        self.long_texts = long_texts
        self.games = [(GAME[0], LONG_GAME_NAME, GAME[2])] + GAMES[1:] if long_texts else GAMES
        self.game_trophies = dict(GAME_TROPHIES)
        if long_texts:
            self.game_trophies[GAME[0]] = [LONG_TROPHY] + GAME_TROPHIES[GAME[0]][1:]
        self.lock = threading.Lock()
        self.users = {}
        for name, password, number, country, email in ACCOUNTS:
            self.users[name] = {"password": password, "number": number, "country": country, "email": email}
        self.friends = {name: set() for name in self.users}
        for a, b in FRIENDS:
            self.friends[a].add(b)
            self.friends[b].add(a)
        self.next_message = 1
        # Who is logged in to the service: shown online in their friends' lists.
        self.online = set()
        # Videos announced by the video service's log-in, by id: title, owner and the uploaded replay's bytes.
        self.videos = {}
        self.inbox = {name: [] for name in self.users}
        self.sent = {name: [] for name in self.users}
        self.deliver("alice", "carol", 2, b64("Park at six"), b64("Park at six with bob?"), "2026-05-05 18:30:00")
        self.deliver("bob", "alice", 2, b64("See you at the park"),
                     b64("See you at the park at six?\nBring your new board. http://example.invalid/park\n"
                         "We start in the bowl, then the stairs by the harbour, then the long rail along the "
                         "dock.\nCarol comes too.\nAfter that, pizza by the fountain.\nDon't be late."),
                     "2026-05-06 13:04:09")
        self.deliver("carol", "alice", 2, b64("Nice grind"), b64("Nice grind yesterday!"), "2026-05-07 09:15:00")
        self.deliver("bob", "carol", 2, b64("Hello"), b64("Hello Carol"), "2026-05-07 10:00:00")
        if long_texts:
            self.users[LONG_NAME] = {"password": "skate4", "number": LONG_NUMBER, "country": "JP",
                                     "email": "dan@example.invalid"}
            self.users["alice"]["email"] = LONG_EMAIL
            self.friends[LONG_NAME] = {"alice"}
            self.friends["alice"].add(LONG_NAME)
            self.inbox[LONG_NAME] = []
            self.sent[LONG_NAME] = []
            self.deliver(LONG_NAME, "alice", 2, b64(LONG_TITLE), b64(LONG_BODY))
            self.deliver(LONG_NAME, "alice", 4, "", LONG_REQUEST)
        if hostile:
            # The long title's text, short enough for any title: its row shows what the long title's row must.
            self.deliver("bob", "alice", 2, b64(HOSTILE_TITLE_TEXT[:84]), b64("The short title's message."))
            self.deliver("bob", "alice", 2, HOSTILE_TITLE, b64("The long title's message."))
        if self.assorted:
            self.deliver("alice", "bob", 2, b64(HOSTILE_SENT_TITLE_SHORT), b64("The short title's message."))
            self.deliver("alice", "bob", 2, b64(HOSTILE_SENT_TITLE_TEXT), b64("The long title's message."))

    # ---- data

    def deliver(self, sender, recipient, kind, title, body, when="2026-05-08 12:00:00"):
        message = {"id": self.next_message, "type": kind, "title": title, "body": body, "from": sender,
                   "to": recipient, "time": when, "read": 0}
        self.next_message += 1
        self.inbox[recipient].append(message)
        self.sent[sender].append(dict(message))

    def state_lines(self):
        """What the service holds, one record a line: "user<TAB>name<TAB>password<TAB>e-mail<TAB>e-mail flag<TAB>
        country<TAB>avatar", "inbox<TAB>owner<TAB>id<TAB>sender<TAB>read" and "sent<TAB>owner<TAB>id<TAB>recipient"."""
        lines = []
        for name, user in sorted(self.users.items()):
            lines.append("\t".join(["user", name, user["password"], user["email"], str(user.get("email_flag", 0)),
                                     user["country"], user.get("avatar", "d%d" % user["number"])]))
        for owner in sorted(self.inbox):
            lines += ["inbox\t%s\t%d\t%s\t%d" % (owner, m["id"], m["from"], m["read"]) for m in self.inbox[owner]]
        for owner in sorted(self.sent):
            lines += ["sent\t%s\t%d\t%s" % (owner, m["id"], m["to"]) for m in self.sent[owner]]
        return "".join(line + "\n" for line in lines)

    def write_state(self):
        if not self.state_file:
            return
        with open(self.state_file + ".tmp", "w") as f:
            f.write(self.state_lines())
        os.replace(self.state_file + ".tmp", self.state_file)

    def chat_account(self, name, password, old_name=None):
        """The chat server's account of a user, as the service's own; a renamed user's old one goes."""
        if not self.chat_folder:
            return
        prosody_account(self.chat_folder, name, password)
        if old_name:
            os.remove(prosody_account_file(self.chat_folder, old_name))

    def account_of(self, v):
        """The user that names himself in "u" with his password in "p" (the requests that change an account)."""
        user = self.users.get(v.get("u", ""))
        return user if user and user["password"] == v.get("p") else None

    def user_of_uid(self, uid):
        for name, user in self.users.items():
            if str(user["number"]) == uid:
                return name
        return None

    # ---- requests

    def answer(self, text, content_type="", body=b""):
        """The answer to a decoded request text; a replay upload (request 106) also hands in its body."""
        fields = text.split("|")
        values = {}
        for i in range(0, len(fields) - 1, 2):
            values.setdefault(fields[i], fields[i + 1])
        try:
            function = int(values.get("f", "0"))
        except ValueError:
            return "f|0|r|e|%d" % NOT_LOGGED_IN
        with self.lock:
            handler = getattr(self, "f%d" % function, None)
            me = self.user_of_uid(values.get("u", ""))
            # The video service's requests before its log-in carry the user "0".
            # Account changes name the user and his password instead of the session.
            if function not in (11, 14, 15, 50, 52, 98, 104, 105) and me is None:
                return "f|%d|r|e|%d" % (function, NOT_LOGGED_IN)
            if function == VIDEO_DATA:
                result = self.receive_video(values, me, content_type, body)
            else:
                result = handler(values, me) if handler else ""
            self.write_state()
        if isinstance(result, int):
            return "f|%d|r|e|%d" % (function, result)
        return "f|%d|r|s|%s" % (function, result)

    def f104(self, v, me):  # is the video service available
        return ""

    def f105(self, v, me):  # the video service's log-in with the video's title: "vid|<video id>|u|<user>|"
        user = self.users.get(v.get("gu", ""))
        secret = v.get("gp", "")
        if v.get("pt") == "1":  # scrambled: the password's bytes mixed with the account's, then encoded
            mixed = decode_blob(secret)
            name = v.get("gu", "").encode("latin-1")
            secret = bytes(b ^ (name[i] if i < len(name) else 0) for i, b in enumerate(mixed)).decode("latin-1")
        if not user or user["password"] != secret:
            return WRONG_LOGIN
        video = "V%d" % (len(self.videos) + 1)
        self.videos[video] = {"title": v.get("l", ""), "owner": v.get("gu"), "replay": None}
        return "vid|%s|u|%d|" % (video, user["number"])

    def receive_video(self, v, me, content_type, body):
        """Request 106: the replay of a video its owner announced with request 105, kept in videos."""
        video = self.videos.get(v.get("vid", ""))
        if not video or video["owner"] != me:
            return UNKNOWN_USER
        upload = upload_payload(content_type, body)
        if isinstance(upload, str):
            return BAD_UPLOAD
        video["replay"] = upload[0]
        return ""

    def f11(self, v, me):  # register
        name = v.get("u", "")
        if name in self.users:
            return NAME_TAKEN
        number = 1000 + len(self.users) + 1
        self.users[name] = {"password": v.get("p", ""), "number": number, "country": v.get("c", "US"),
                            "email": v.get("e", "")}
        self.friends[name] = set()
        self.inbox[name] = []
        self.sent[name] = []
        self.chat_account(name, v.get("p", ""))
        return ""

    def f14(self, v, me):  # change the user name: "u|<name>|p|<password>|nu|<new name>"
        user, old, new = self.account_of(v), v.get("u", ""), v.get("nu", "")
        if not user:
            return WRONG_LOGIN
        if not new or new in self.users:
            return NAME_TAKEN
        self.users[new] = self.users.pop(old)
        self.friends[new] = self.friends.pop(old)
        for friends in self.friends.values():
            if old in friends:
                friends.discard(old)
                friends.add(new)
        for box, owner_key, other_key in ((self.inbox, "to", "from"), (self.sent, "from", "to")):
            box[new] = box.pop(old)
            for messages in box.values():
                for m in messages:
                    for key in (owner_key, other_key):
                        if m[key] == old:
                            m[key] = new
        self.chat_account(new, user["password"], old)
        return ""

    def f50(self, v, me):  # change the password: "u|<name>|p|<password>|np|<new>|vp|<new again>"
        user = self.account_of(v)
        if not user:
            return WRONG_LOGIN
        if not v.get("np") or v.get("np") != v.get("vp"):
            return WRONG_LOGIN
        user["password"] = v["np"]
        self.chat_account(v["u"], user["password"])
        return ""

    def f15(self, v, me):  # login
        user = self.users.get(v.get("u", ""))
        if not user or user["password"] != v.get("p"):
            return WRONG_LOGIN
        self.online.add(v.get("u"))
        return "u|%d|t|%d|gct|%s|un|%d" % (user["number"], 1, TERMS_DATE, user["number"])

    def f17(self, v, me):  # logout
        self.online.discard(me)
        return ""

    def f16(self, v, me):  # keep-alive
        return "t|1"

    def f52(self, v, me):  # password retrieval
        return "" if v.get("u") in self.users else UNKNOWN_USER

    def f59(self, v, me):  # add friend: the other side gets a friend request
        other = v.get("n", "")
        if other not in self.users:
            return UNKNOWN_USER
        self.deliver(me, other, 4, "", "%s would like to be your friend." % me)
        return ""

    def f61(self, v, me):  # friend list
        entries = []
        for name in sorted(self.friends[me]):
            user = self.users[name]
            # bob is online in the game (the tests' chat peer plays him), the others once they log in; the friend
            # of the long texts plays his game
            state = "3" if name == LONG_NAME else "2" if name == "bob" or name in self.online else "1"
            game = LONG_GAME if name == LONG_NAME else GAME[1]
            entries.append("^".join([str(user["number"]), name, user["country"], "4,1,9", "30", state, game,
                                     "3", LANGUAGES.get(name, "EN"), "d%d" % user["number"], "2026-01-01 10:00:00"]))
        for i in range(HOSTILE_FRIENDS - len(entries) if self.hostile else 0):
            entries.append("^".join([str(5000 + i), "h%03d" % i, "US", "4,1,9", "30", "1", GAME[1], "3", "EN",
                                     hostile_friend_avatar(i), "2026-01-01 10:00:00"]))
        return "|".join(["0", str(len(entries)), "0"] + entries)

    def f62(self, v, me):  # confirm friend
        other = v.get("n", "")
        if other in self.users and v.get("c") == "1":
            self.friends[me].add(other)
            self.friends[other].add(me)
        self.inbox[me] = [m for m in self.inbox[me] if not (m["type"] == 4 and m["from"] == other)]
        return ""

    def f63(self, v, me):  # user game list, the user's own or (with "n") another's
        name = v.get("n") or me
        if name not in self.users:
            return UNKNOWN_USER
        games = {pid: (pid, title, points) for pid, title, points in self.games}
        owned = [games[pid] for pid in OWNED.get(name, [pid for pid, _, _ in self.games])]
        return "|".join("^".join([pid, title, str(points)]) for pid, title, points in owned)

    def f67(self, v, me):  # reputation
        return "4,1,9"

    def f73(self, v, me):  # friend count
        return str(HOSTILE_FRIENDS if self.hostile else len(self.friends[me]))

    def f74(self, v, me):  # message counts per type: "<type>^<all>^<new>^<read>"
        rows = []
        for kind in (1, 2, 4, 8, 16, 32):
            mine = [m for m in self.inbox[me] if m["type"] == kind]
            new = len([m for m in mine if not m["read"]])
            rows.append("%d^%d^%d^%d" % (kind, len(mine), new, len(mine) - new))
        return "|".join(rows)

    @staticmethod
    def headers(messages, received):
        rows = []
        for m in messages:
            if received:
                rows.append("^".join(str(x) for x in (m["id"], m["type"], m["title"], m["from"], 0, m["time"],
                                                      m["read"])))
            else:
                rows.append("^".join(str(x) for x in (m["id"], m["title"], 0, m["to"], m["time"], 1)))
        return "|".join(["0", str(len(rows)), "0"] + rows)

    def f75(self, v, me):  # inbox headers, newest first
        return self.headers(sorted(self.inbox[me], key=lambda m: -m["id"]), True)

    def f76(self, v, me):  # read a message
        for m in self.inbox[me]:
            if str(m["id"]) == v.get("m"):
                m["read"] = 1
                return m["body"]
        return UNKNOWN_USER

    def f77(self, v, me):  # send a message
        recipient = v.get("n", "")
        if recipient not in self.users:
            return UNKNOWN_USER
        self.deliver(me, recipient, int(v.get("t", "2")), v.get("l", ""), v.get("o", ""))
        return ""

    def f78(self, v, me):  # delete a message
        self.inbox[me] = [m for m in self.inbox[me] if str(m["id"]) != v.get("m")]
        return ""

    def f81(self, v, me):  # user information
        name = v.get("n") or me
        user = self.users.get(name)
        if not user:
            return UNKNOWN_USER
        prefix = "n|%s|" % name if v.get("n") else ""
        pairs = [("un", user["number"]), ("n", name), ("e", user["email"]), ("ef", user.get("email_flag", 0)),
                 ("c", user["country"]), ("a", user.get("avatar", "d%d" % user["number"])), ("at", "2026-01-01 10:00:00"), ("r", 4), ("fn", name.title()),
                 ("ln", "Demo"), ("s", 0), ("b", "1990-01-01"), ("o", 100), ("tt", 12)]
        return prefix + "|".join("%s|%s" % pair for pair in pairs)

    def f82(self, v, me):  # update e-mail, its flag and the country
        user = self.users[me]
        user["email"] = v.get("email", user["email"])
        user["country"] = v.get("country", user["country"])
        user["email_flag"] = int(v.get("email_flag", user.get("email_flag", 0)))
        return ""

    def f70(self, v, me):  # another user's photo: "n|<name>|a|<avatar id>|at|<update time>"
        name = v.get("n", "")
        user = self.users.get(name)
        if not user:
            return UNKNOWN_USER
        return "n|%s|a|%s|at|2026-01-01 10:00:00" % (name, user.get("avatar", "d%d" % user["number"]))

    def f71(self, v, me):  # make a listed avatar the user's
        avatar = v.get("d", "")
        if avatar not in [a for a, _ in AVATARS]:
            return UNKNOWN_USER
        self.users[me]["avatar"] = avatar
        return ""

    def f103(self, v, me):  # the avatars a user may choose: "<id>^<update time>^<state>"
        return "|".join("%s^2026-01-01 10:00:00^%d" % avatar for avatar in AVATARS)

    def f85(self, v, me):  # award trophies
        return ""

    @staticmethod
    def trophy_list(trophies):
        return "|".join("%d^%s^%s^%d^" % t for t in trophies)

    def f84(self, v, me):  # a trophy's icon: the Base64 of a 48 x 48 PNG
        try:
            trophy = int(v.get("t", ""))
        except ValueError:
            return UNKNOWN_USER
        return self.picture(avatar_png(trophy * 3, 48), trophy)

    def f86(self, v, me):  # the game's trophy list (without a product id, this game's)
        return self.trophy_list(self.game_trophies.get(v.get("p", GAME[0]), []))

    def f87(self, v, me):  # the trophies the user earned in one game
        name = v.get("n") or me
        earned = EARNED.get(name, set())
        return self.trophy_list([t for t in self.game_trophies.get(v.get("p", ""), []) if t[0] in earned])

    def f88(self, v, me):  # advertising feed
        if self.long_texts:
            return ADVERTISING.replace("Skate the city tonight!", LONG_ADVERTISING_TITLE)
        if self.hostile:
            return ADVERTISING.replace("Skate the city tonight!", HOSTILE_ADVERTISING_TITLE)
        return ADVERTISING

    def f90(self, v, me):  # a game's icon: "0|<Base64 of a 57 x 57 PNG>|0|png"
        pid = v.get("p", "")
        if pid not in GAME_TROPHIES:
            return UNKNOWN_USER
        return "0|%s|0|png" % self.picture(avatar_png(int(pid) * 5 + 1, 57), int(pid))

    def f92(self, v, me):  # sent headers
        return self.headers(sorted(self.sent[me], key=lambda m: -m["id"]), False)

    def f93(self, v, me):  # read a sent message
        for m in self.sent[me]:
            if str(m["id"]) == v.get("m"):
                return m["body"]
        return UNKNOWN_USER

    def f94(self, v, me):  # delete a sent message
        self.sent[me] = [m for m in self.sent[me] if str(m["id"]) != v.get("m")]
        return ""

    def f98(self, v, me):  # terms of use
        return "0|%s|0|%s" % (TERMS_TEXT, TERMS_DATE)

    def f99(self, v, me):  # attention
        return ATTENTION

    def f101(self, v, me):  # avatar picture: one character, then the Base64 of the PNG
        avatar = v.get("a", v.get("d", ""))
        if self.hostile and avatar[:1] in ("h", "x", "y"):
            if avatar[:1] == "x":
                return "0" + "A" * (11 * 1024 * 1024)
            if avatar[:1] == "y":
                return "0" + base64.b64encode(b"no picture " * 400).decode("ascii")
            return "0" + self.large_avatar_of(avatar)
        try:
            number = int(v.get("a", v.get("d", "d0"))[1:])
        except ValueError:  # an id of no number: a picture of its own all the same
            number = sum(avatar.encode("latin-1"))
        return "0" + self.picture(avatar_png(number), number)

    def large_avatar_of(self, avatar):
        """The Base64 of the large avatar "h<friend>" (or the holiday one)."""
        if not self.assorted:
            return self.large_avatar
        friends = {v: k for k, v in HOSTILE_NAMED_AVATARS.items()}
        friend = friends[avatar] if avatar in friends else int(avatar[1:]) if avatar[1:].isdigit() else 0
        return self.large_avatars[assorted_kind_of_friend(friend)]

    def picture(self, png, number=0):
        """The Base64 of a picture as the service sends it; `number` chooses the set of chunks of the pictures of
        every kind."""
        if self.assorted:
            png = with_chunks(png, number % ASSORTED_KINDS)
        elif self.bloated_pictures:
            png = bloated(png)
        return base64.b64encode(png).decode("ascii")


def prosody_config(directory, port, domain="localhost", room_domain="conference.localhost"):
    """The prosody configuration of the sandbox: plain authentication without TLS on loopback, a room service."""
    return "\n".join([
        'run_as_root = true',
        'pidfile = "%s/prosody.pid"' % directory,
        'data_path = "%s/data"' % directory,
        'certificates = "%s/certs"' % directory,
        'interfaces = { "127.0.0.1" }',
        'c2s_ports = { %d }' % port,
        'c2s_interfaces = { "127.0.0.1" }',
        'c2s_direct_tls_ports = {}', 'legacy_ssl_ports = {}', 's2s_ports = {}', 'component_ports = {}',
        'http_ports = {}', 'https_ports = {}',
        'c2s_require_encryption = false',
        'allow_unencrypted_plain_auth = true',
        'authentication = "internal_plain"',
        'storage = "internal"',
        'log = { { levels = { min = "info" }, to = "file", filename = "%s/prosody.log" } }' % directory,
        'modules_enabled = { "roster", "saslauth", "disco", "presence", "message", "iq", "ping" }',
        'modules_disabled = { "s2s", "tls", "offline", "posix" }',
        'VirtualHost "%s"' % domain,
        'Component "%s" "muc"' % room_domain,
        'muc_room_default_public = true',
        ''])


def prosody_account_file(directory, name, domain="localhost"):
    """Where prosody's internal storage keeps a user's account (the demo names need no escaping)."""
    return os.path.join(directory, "data", domain, "accounts", name + ".dat")


def prosody_account(directory, name, password, domain="localhost"):
    """Writes a user's account as prosody's internal storage keeps it; prosody reads it at each log-in."""
    path = prosody_account_file(directory, name, domain)
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path + ".tmp", "w") as f:
        f.write('return {\n\t["password"] = "%s";\n};\n' % password)
    os.replace(path + ".tmp", path)


def prosody_accounts(directory, domain="localhost"):
    """The accounts file of every demo user, as prosody's internal storage keeps them."""
    for name, password, *_ in ACCOUNTS:
        prosody_account(directory, name, password, domain)
