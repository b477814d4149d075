#!/usr/bin/env python3
"""Reads a demo data folder as the formats define it and prints every incoherence found, one per line:
the resource map against the files on disk, and the equipment catalogue's libraries, ratings and
inventories against each other. Prints nothing for a coherent folder. Usage: check_folder.py FOLDER"""
import os
import struct
import sys

folder = sys.argv[1]
problems = []


def read(name):
    with open(os.path.join(folder, name), 'rb') as f:
        return f.read()


def check_resource_map():
    data = read('zzzz_mapping.bin')
    count, = struct.unpack_from('<i', data, 0)
    at = 4
    mapped = {}
    for _ in range(count):
        length, = struct.unpack_from('<i', data, at)
        constant = data[at + 4:at + 4 + length].decode()
        at += 4 + length
        length, = struct.unpack_from('<i', data, at)
        path = data[at + 4:at + 4 + length].decode()
        at += 4 + length
        _offset, size, deps = struct.unpack_from('<iii', data, at)
        at += 12 + 4 * deps
        if constant != os.path.basename(path).replace('.', '_'):
            problems.append('map: %s has the constant name %s' % (path, constant))
        mapped[path] = size
    if at != len(data):
        problems.append('map: %d bytes after the last entry' % (len(data) - at))
    on_disk = {}
    for base, _dirs, files in os.walk(folder):
        for name in files:
            path = os.path.relpath(os.path.join(base, name), folder)
            if path not in ('zzzz_mapping.bin', 'demodata.stamp'):
                on_disk[path] = os.path.getsize(os.path.join(folder, path))
    if mapped != on_disk:
        problems.append('map: %s, on disk: %s' % (sorted(mapped.items()), sorted(on_disk.items())))


class Records:
    """A big-endian record file: a count, then records framed by their size."""

    def __init__(self, name):
        self.data = read(name)
        self.at = 4

    def records(self):
        count, = struct.unpack_from('>i', self.data, 0)
        for _ in range(count):
            size, = struct.unpack_from('>i', self.data, self.at)
            self.at += 4
            end = self.at + size
            yield self
            self.at = end

    def int(self):
        value, = struct.unpack_from('>i', self.data, self.at)
        self.at += 4
        return value

    def string(self):
        length = self.int()
        text = self.data[self.at:self.at + length].decode()
        self.at += length
        return text


def library_items(name):
    """(animations, texture, model, name) of each part of a library."""
    return [(r.string(), r.string(), r.string(), r.string(), r.int())[:4] for r in Records(name).records()]


def library(name):
    return [item[3] for item in library_items(name)]


def check_board_files():
    """Every part of a library names a board model, its animations and a texture that the folder holds, and
    the texture is a 24-bit TGA picture of its own."""
    textures = set()
    for kind in ['Deck', 'Truck', 'Wheel']:
        for animations, texture, model, name in library_items('Skateboard%sLibrary.gmap' % kind):
            for wanted in (animations, texture, model):
                if not os.path.isfile(os.path.join(folder, wanted)):
                    problems.append('%s of %s: %s is not in the folder' % (kind, name, wanted))
            if texture in textures:
                problems.append('%s of %s: texture %s is shared' % (kind, name, texture))
            textures.add(texture)
            if os.path.isfile(os.path.join(folder, texture)):
                header = read(texture)[:18]
                if len(header) < 18 or header[2] != 2 or header[16] != 24:
                    problems.append('%s: not an uncompressed 24-bit TGA picture' % texture)


def performance_rows(name):
    rows = []
    for r in Records(name).records():
        voices = r.string()
        stars = [r.int() for _ in range(5)]
        display = r.string()
        voice_count = r.int()
        stars += [r.int() for _ in range(3)]
        rows.append((voices, display, voice_count, stars))
    return rows


# A character's own stars fill up to the eight cells of a statistics row; a part adds to them or takes away.
CHARACTER_STARS = range(0, 9)
PART_STARS = range(-2, 3)
# The stars a statistic maps onto its range: 2 gives its lower end, 8 its upper.
MAPPED_STARS = range(2, 9)


def check_ratings(name, rows, expected_count, allowed):
    if len(rows) != expected_count:
        problems.append('%s: %d rows for %d entries' % (name, len(rows), expected_count))
    for voices, display, voice_count, stars in rows:
        if not display or any(s not in allowed for s in stars):
            problems.append('%s: row %r rates %s' % (name, display, stars))
        if voice_count != (len(voices.split(';')) if voices else 0):
            problems.append('%s: row %r counts %d voices in %r' % (name, display, voice_count, voices))


def check_catalogue():
    kinds = ['Deck', 'Truck', 'Wheel']
    libraries = {}
    part_stars = {}
    for kind in kinds:
        parts = library('Skateboard%sLibrary.gmap' % kind)
        libraries[kind] = [p.lower() for p in parts]
        if len(parts) < 3:
            problems.append('%s library: only %d parts' % (kind, len(parts)))
        name = 'Skateboard%sPerformanceProfile.gmap' % kind
        rows = performance_rows(name)
        check_ratings(name, rows, len(parts), PART_STARS)
        part_stars[kind] = [stars for _voices, _display, _count, stars in rows]
    characters = performance_rows('SkaterPerformanceProfile.gmap')
    check_ratings('SkaterPerformanceProfile.gmap', characters, 8, CHARACTER_STARS)
    inventories = [(r.string(), r.string(), r.string()) for r in Records('SkaterInventory.gmap').records()]
    if len(inventories) != 8:
        problems.append('inventory: %d characters' % len(inventories))
    totals = {}
    for character, lists in enumerate(inventories):
        for kind, list_name in zip(kinds, lists):
            items = [(r.int(), r.string(), r.int(), r.int()) for r in Records(list_name).records()]
            names = [name.lower() for _default, name, _unlock, _kit in items]
            if sorted(names) != sorted(libraries[kind]):
                problems.append('%s of character %d: %s, library: %s' % (list_name, character, names, libraries[kind]))
            defaults = [item for item in items if item[0]]
            if len(defaults) != 1 or not defaults[0][2]:
                problems.append('%s: default parts %s (one, unlocked, expected)' % (list_name, defaults))
            elif character < len(characters) and defaults[0][1].lower() in libraries[kind]:
                chosen = part_stars[kind][libraries[kind].index(defaults[0][1].lower())]
                totals[character] = [t + s for t, s in zip(totals.get(character, characters[character][3]), chosen)]
    for character, stars in sorted(totals.items()):
        if any(s not in MAPPED_STARS for s in stars):
            problems.append('character %d with its default parts: stars %s beyond 2 to 8' % (character, stars))


check_resource_map()
check_catalogue()
check_board_files()
print('\n'.join(problems))
