// Test helper: a python3 writer of Quake 3 level files (BSP version 46) with their textures and scripts.
#ifndef ZAZ_TESTS_Q3_LEVEL_SUPPORT_H
#define ZAZ_TESTS_Q3_LEVEL_SUPPORT_H

namespace zaz
{
namespace test
{
//! Python that defines bsp(name, textures, lightmaps, vertices, meshverts, faces, entities, effects,
//! version) and tga(name, pixels), writing files in the working folder. A vertex is (position, texture
//! coordinate, lightmap coordinate, normal, colour); a face is a dict of the face record's fields;
//! a lightmap is one (r, g, b) for the left half and one for the right half of its 128 x 128 texels.
const char* const Q3LevelWriter = R"PY(
import os, struct

def tga(name, pixels):
    # pixels: rows from the top, each a list of (r, g, b)
    os.makedirs(os.path.dirname(name) or '.', exist_ok=True)
    h, w = len(pixels), len(pixels[0])
    out = struct.pack('<BBBHHBHHHHBB', 0, 0, 2, 0, 0, 0, 0, 0, w, h, 24, 0x20)
    for row in pixels:
        for (r, g, b) in row:
            out += bytes([b, g, r])
    open(name, 'wb').write(out)

def face(texture=0, type=1, firstVertex=0, vertexCount=0, firstMeshVert=0, meshVertCount=0, lightmap=-1,
         patch=(0, 0)):
    return struct.pack('<12i12f2i', texture, -1, type, firstVertex, vertexCount, firstMeshVert, meshVertCount,
                       lightmap, 0, 0, 0, 0, *([0.0] * 12), *patch)

def vertex(pos, tc=(0, 0), lm=(0, 0), normal=(0, 0, 1), color=(255, 255, 255, 255)):
    return struct.pack('<3f2f2f3f4B', *pos, *tc, *lm, *normal, *color)

def lightmap(left, right):
    row = bytes(left) * 64 + bytes(right) * 64
    return row * 128

def bsp(name, textures=(), lightmaps=(), vertices=(), meshverts=(), faces=(), entities=b'', effects=(),
        version=46, magic=b'IBSP'):
    lumps = [b''] * 17
    lumps[0] = entities
    lumps[1] = b''.join(t.encode().ljust(64, b'\0')[:64] + struct.pack('<2i', 0, 1) for t in textures)
    lumps[10] = b''.join(vertices)
    lumps[11] = struct.pack('<%di' % len(meshverts), *meshverts)
    lumps[12] = b''.join(e.encode().ljust(64, b'\0') + struct.pack('<2i', 0, 0) for e in effects)
    lumps[13] = b''.join(faces)
    lumps[14] = b''.join(lightmaps)
    offset = 8 + 17 * 8
    directory = b''
    for lump in lumps:
        directory += struct.pack('<2i', offset, len(lump))
        offset += len(lump)
    open(name, 'wb').write(magic + struct.pack('<i', version) + directory + b''.join(lumps))
)PY";
} // namespace test
} // namespace zaz

#endif
