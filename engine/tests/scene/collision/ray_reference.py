# An icosphere of 20480 triangles and 1000 random segments with their nearest hit, worked out in double
# precision: an independent reference for the ray query. Writes sphere.txt (vertices, then triangles) and
# segments.txt ("x0 y0 z0 x1 y1 z1 hit px py pz"); segments whose answer lies within reach of rounding
# (near an edge, an end, or a second hit at almost the same place) are left out.
import numpy as np

SCALE = np.array([1.2, 0.8, 1.0])
POSITION = np.array([3.0, -7.0, 11.0])

t = (1.0 + 5 ** 0.5) / 2
vertices = [(-1, t, 0), (1, t, 0), (-1, -t, 0), (1, -t, 0), (0, -1, t), (0, 1, t), (0, -1, -t), (0, 1, -t),
            (t, 0, -1), (t, 0, 1), (-t, 0, -1), (-t, 0, 1)]
vertices = [np.array(v, float) / np.linalg.norm(v) for v in vertices]
faces = [(0, 11, 5), (0, 5, 1), (0, 1, 7), (0, 7, 10), (0, 10, 11), (1, 5, 9), (5, 11, 4), (11, 10, 2),
         (10, 7, 6), (7, 1, 8), (3, 9, 4), (3, 4, 2), (3, 2, 6), (3, 6, 8), (3, 8, 9), (4, 9, 5), (2, 4, 11),
         (6, 2, 10), (8, 6, 7), (9, 8, 1)]
for _ in range(5):
    middles = {}

    def middle(a, b):
        key = (min(a, b), max(a, b))
        if key not in middles:
            m = vertices[a] + vertices[b]
            vertices.append(m / np.linalg.norm(m))
            middles[key] = len(vertices) - 1
        return middles[key]

    finer = []
    for a, b, c in faces:
        ab, bc, ca = middle(a, b), middle(b, c), middle(c, a)
        finer += [(a, ab, ca), (b, bc, ab), (c, ca, bc), (ab, bc, ca)]
    faces = finer

local = np.array(vertices) * 50.0
with open("sphere.txt", "w") as out:
    out.write("%d %d\n" % (len(local), len(faces)))
    for v in local:
        out.write("%.9g %.9g %.9g\n" % tuple(v))
    for f in faces:
        out.write("%d %d %d\n" % f)

world = local * SCALE + POSITION
A, B, C = (world[[f[k] for f in faces]] for k in range(3))
E1, E2 = B - A, C - A
rng = np.random.default_rng(9)
kept = 0
with open("segments.txt", "w") as out:
    while kept < 1000:
        s = rng.uniform(-90, 90, 3) + POSITION
        e = rng.uniform(-90, 90, 3) + POSITION
        d = e - s
        p = np.cross(d, E2)
        det = np.einsum("ij,ij->i", E1, p)
        with np.errstate(divide="ignore", invalid="ignore"):
            inv = 1.0 / det
            tv = s - A
            u = np.einsum("ij,ij->i", tv, p) * inv
            q = np.cross(tv, E1)
            v = (q @ d) * inv
            tt = np.einsum("ij,ij->i", E2, q) * inv
        ok = (np.abs(det) > 1e-12) & (u >= 0) & (v >= 0) & (u + v <= 1) & (tt > 0) & (tt < 1)
        near = np.abs(det) > 1e-12
        edge = np.minimum(np.minimum(u, v), 1 - u - v)
        length = np.linalg.norm(d)
        # Near-misses and near-hits close to an edge decide by rounding: leave the segment out.
        close = near & (np.abs(edge) < 1e-4) & (tt > -1e-3) & (tt < 1 + 1e-3)
        if close.any():
            continue
        hits = np.sort(tt[ok])
        if len(hits) and (hits[0] * length < 1e-2 or (1 - hits[0]) * length < 1e-2):
            continue
        if len(hits) > 1 and (hits[1] - hits[0]) * length < 1e-2:
            continue
        kept += 1
        if len(hits):
            point = s + d * hits[0]
            out.write("%.9g %.9g %.9g %.9g %.9g %.9g 1 %.9g %.9g %.9g\n" % (*s, *e, *point))
        else:
            out.write("%.9g %.9g %.9g %.9g %.9g %.9g 0 0 0 0\n" % (*s, *e))
