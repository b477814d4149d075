#!/usr/bin/env python3
"""Every constant the game's code asks for by name is in the demo constant tables.

usage: check_constant_keys.py SOURCE_ROOT DEMO_FOLDER

The code is scanned for its lookups: getConstant("Group", "Key"), and calls with literal names of the small
functions that wrap it for one group (Constant("Fov") over getConstant("Camera", key)) or for any group
(constant("Trophy", "ZeroGravity_pts") over getConstant(table, key)). Names the code builds while it runs are
not seen here. The tables ("*_pycst.bin" in the folder) are read as their format says: a u32 group count;
per group its name (u32 length, bytes), a u32 key count, and per key its name and an s32 value, little-endian.
Prints each missing group and key with the files that ask for it; the status is 1 when any is missing."""
import collections
import glob
import os
import re
import struct
import sys

IDENTIFIER = r'[A-Za-z_]\w*'
LITERAL = r'"([^"\\]*)"'
CALL = re.compile(r'getConstant\(\s*([^,()]+?)\s*,\s*([^()]+?)\s*\)')


def code_files(root):
    for folder in ('game', 'online', 'swf', 'engine'):
        for path in glob.glob(os.path.join(root, folder, '**', '*.*'), recursive=True):
            if path.endswith(('.cpp', '.h')) and '/tests/' not in path and '/fuzz/' not in path:
                yield path


def without_comments(text):
    return re.sub(r'//[^\n]*|/\*.*?\*/', '', text, flags=re.S)


def family(path):
    """The class a source file belongs to by its name: "ChaseCamera" for ChaseCamera_lens.cpp."""
    return re.split(r'[_.]', os.path.basename(path))[0]


def body_at(text, start):
    """The text between the brace at `start` and its match."""
    depth = 0
    for at in range(start, len(text)):
        depth += {'{': 1, '}': -1}.get(text[at], 0)
        if depth == 0:
            return text[start + 1:at]
    return text[start + 1:]


class Wrapper:
    """A function or lambda that looks constants up by the names it is given."""

    def __init__(self, path, owner, name, parameters, body):
        self.path, self.name, self.parameters, self.body = path, name, parameters, body
        self.owner = owner or family(path)
        self.group = None  # the one group it reads, once known; '*' when the caller names the group too


DEFINITION = re.compile(r'(?:(' + IDENTIFIER + r')::)?(' + IDENTIFIER + r')\s*(?:=\s*\[[^\]]*\]\s*)?'
                        r'\(\s*const\s+char\s*\*\s*(' + IDENTIFIER + r')\s*(?:,\s*const\s+char\s*\*\s*(' +
                        IDENTIFIER + r')\s*)?\)\s*(?:const\s*)?(?:->\s*[\w:]+\s*)?\{')


def chosen(wrappers, name, path, before):
    """The wrapper a call of `name` in `path` reaches: the one whose class qualifies the call (in the text just
    `before` it), else the one of the file's own class, else the only one of that name."""
    candidates = [w for w in wrappers if w.name == name and w.group]
    for test in (lambda w: re.search(r'\b' + w.owner + r'\b', before),
                 lambda w: w.owner == family(path),
                 lambda w: len(candidates) == 1):
        matching = [w for w in candidates if test(w)]
        if len(matching) == 1:
            return matching[0]
    return None


def lookups(root):
    """(group, key) -> set of files, for every lookup with names written in the code."""
    sources = {path: without_comments(open(path, encoding='utf-8', errors='replace').read())
               for path in code_files(root)}
    found = collections.defaultdict(set)
    wrappers = []
    for path, text in sources.items():
        for call in CALL.finditer(text):
            group_text, key_text = re.fullmatch(LITERAL, call.group(1)), re.fullmatch(LITERAL, call.group(2))
            if group_text and key_text:
                found[(group_text.group(1), key_text.group(1))].add(path)
        for definition in DEFINITION.finditer(text):
            parameters = [name for name in definition.group(3, 4) if name]
            wrappers.append(Wrapper(path, definition.group(1), definition.group(2), parameters,
                                    body_at(text, definition.end() - 1)))
    # A wrapper reads a group itself, or hands its name on to a wrapper that does.
    changed = True
    while changed:
        changed = False
        for w in (w for w in wrappers if not w.group):
            names = r'\s*,\s*'.join(w.parameters)
            own = re.search(r'getConstant\(\s*(?:' + LITERAL + r'|(' + IDENTIFIER + r'))\s*,\s*' + w.parameters[-1] +
                            r'\s*\)', w.body)
            if own and len(w.parameters) == 1 and own.group(1) is not None:
                w.group = own.group(1)
            elif own and len(w.parameters) == 2 and own.group(2) == w.parameters[0]:
                w.group = '*'
            else:
                for handed in re.finditer(r'(' + IDENTIFIER + r')\(\s*' + names + r'\s*\)', w.body):
                    target = chosen(wrappers, handed.group(1), w.path, w.body[max(0, handed.start() - 60):handed.start()])
                    if target and target is not w and len(target.parameters) == len(w.parameters):
                        w.group = target.group
                        break
            changed = changed or bool(w.group)
    for path, text in sources.items():
        for name in {w.name for w in wrappers if w.group}:
            for call in re.finditer(r'\b' + name + r'\(\s*' + LITERAL + r'\s*(?:,\s*' + LITERAL + r'\s*)?\)', text):
                target = chosen(wrappers, name, path, text[max(0, call.start() - 60):call.start()])
                if not target:
                    continue
                if target.group == '*' and call.group(2) is not None:
                    found[(call.group(1), call.group(2))].add(path)
                elif target.group != '*' and call.group(2) is None:
                    found[(target.group, call.group(1))].add(path)
    return found


def read_tables(folder):
    """group -> set of keys, over every constant table in the folder."""
    tables = collections.defaultdict(set)
    for path in sorted(glob.glob(os.path.join(folder, '*_pycst.bin'))):
        data = open(path, 'rb').read()
        at = 0

        def number(form='<I'):
            nonlocal at
            value = struct.unpack_from(form, data, at)[0]
            at += 4
            return value

        def name():
            nonlocal at
            length = number()
            text = data[at:at + length].decode()
            at += length
            return text

        for _ in range(number()):
            group = name()
            tables[group]  # a group with no keys is still a group
            for _ in range(number()):
                tables[group].add(name())
                number('<i')
    return tables


def main():
    root, folder = sys.argv[1], sys.argv[2]
    asked = lookups(root)
    tables = read_tables(folder)
    missing = sorted(entry for entry in asked if entry[0] not in tables or entry[1] not in tables[entry[0]])
    for group, key in missing:
        what = 'group ' + group if group not in tables else 'key ' + group + '::' + key
        files = ', '.join(sorted(os.path.relpath(path, root) for path in asked[(group, key)]))
        print('missing %s (asked for %s::%s in %s)' % (what, group, key, files))
    print('%d of %d names the code asks for are in the demo tables' % (len(asked) - len(missing), len(asked)))
    return 1 if missing else 0


if __name__ == '__main__':
    sys.exit(main())
