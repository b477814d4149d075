# A model of the particle emitters written from their rules, independent of the engine: the engine's
# Lehmer generator, single-precision arithmetic rounded after every operation, and one emission run per
# configuration. Prints, per call, the count and one line per particle.
import math
import struct
import sys

M32 = 0xFFFFFFFF


def f32(x):
    return struct.unpack('<f', struct.pack('<f', x))[0]


class Random:
    def __init__(self):
        self.seed = 0x0F0F0F0F

    def draw(self):
        self.seed = (40692 * self.seed) % 2147483399
        return self.seed


def sin_cos(degrees):
    radians = float(degrees) * (math.pi / 180.0)
    return f32(math.sin(radians)), f32(math.cos(radians))


def turn(a, b, s, c):
    return f32(f32(a * c) - f32(b * s)), f32(f32(a * s) + f32(b * c))


def turn_xyz(v, z_deg, x_deg, y_deg, pivot=(0.0, 0.0, 0.0)):
    x, y, z = v
    px, py, pz = pivot
    s, c = sin_cos(z_deg)
    a, b = turn(f32(x - px), f32(y - py), s, c)
    x, y = f32(a + px), f32(b + py)
    s, c = sin_cos(x_deg)
    a, b = turn(f32(y - py), f32(z - pz), s, c)
    y, z = f32(a + py), f32(b + pz)
    s, c = sin_cos(y_deg)
    a, b = turn(f32(x - px), f32(z - pz), s, c)
    x, z = f32(a + px), f32(b + pz)
    return (x, y, z)


def fmod_draw(r, range_):
    return f32(math.fmod(f32(r), f32(range_)))


class Emitter:
    def __init__(self, cfg, rnd):
        self.c = cfg
        self.rnd = rnd
        self.time = 0

    def due(self, elapsed):
        c = self.c
        self.time = (self.time + elapsed) & M32
        rate = f32(c['min_rate'])
        if c['max_rate'] != c['min_rate']:
            r = self.rnd.draw()
            rate = f32(rate + f32(r % ((c['max_rate'] - c['min_rate']) & M32)))
        self.interval = f32(1000.0 / rate) if rate != 0 else math.inf
        return self.interval < f32(self.time)

    def amount(self):
        a = f32(f32(f32(self.time) / self.interval) + 0.5)
        self.time = 0
        cap = 2 * self.c['max_rate']
        return cap if a >= cap else int(a)

    def finish(self, pos, start, now, pivot=(0.0, 0.0, 0.0)):
        c = self.c
        v = start
        m = c['max_angle']
        if m != 0:
            angles = [(self.rnd.draw() % (2 * m)) - m for _ in range(3)]
            v = turn_xyz(v, angles[0], angles[1], angles[2], pivot)
        end = (now + c['max_life']) & M32
        if c['max_life'] != c['min_life']:
            end = (now + c['min_life'] + self.rnd.draw() % ((c['max_life'] - c['min_life']) & M32)) & M32
        t = f32(f32(self.rnd.draw() % 100) * f32(0.01))
        u = f32(1.0 - min(max(t, 0.0), 1.0))
        colour = []
        for lo, hi in zip(c['min_colour'], c['max_colour']):
            value = f32(f32(lo) + f32(u * f32(f32(hi) - f32(lo))))
            colour.append(int(min(max(value, 0.0), 255.0)))
        return (pos, v, now, end, colour)

    def position(self):
        c = self.c
        kind = c['kind']
        d = self.rnd.draw
        if kind == 'point':
            return (0.0, 0.0, 0.0)
        if kind == 'box':
            lo, hi = c['box']
            e = [f32(hi[i] - lo[i]) for i in range(3)]
            r = [d(), d(), d()]
            return tuple(f32(lo[i] + fmod_draw(r[i], e[i])) for i in range(3))
        if kind == 'cylinder':
            cx, cy, cz = c['center']
            nx, ny, nz = c['normal']
            dist = f32(c['radius']) if c['outline'] else f32(fmod_draw(d(), f32(c['radius'] * 1000)) * f32(0.001))
            s, co = sin_cos(d() % 360)
            l = f32(fmod_draw(d(), f32(c['length'] * 1000)) * f32(0.001))
            x = f32(f32(f32(cx + f32(dist * co)) - f32(dist * s)) + f32(l * nx))
            y = f32(cy + f32(l * ny))
            z = f32(f32(f32(cz + f32(dist * s)) + f32(dist * co)) + f32(l * nz))
            return (x, y, z)
        if kind == 'ring':
            cx, cy, cz = c['center']
            dist = f32(fmod_draw(d(), f32(c['thickness'] * 500)) * f32(0.001))
            if d() % 2 == 1:
                dist = -dist
            big = f32(c['radius'] + dist)
            s, co = sin_cos(f32(f32(d() % 3600) * f32(0.1)))
            return (f32(f32(cx + f32(big * co)) - f32(big * s)), cy, f32(f32(cz + f32(big * s)) + f32(big * co)))
        if kind == 'sphere':
            dist = f32(fmod_draw(d(), f32(c['radius'] * 1000)) * f32(0.001))
            angles = [d() % 360, d() % 360, d() % 360]
            off = turn_xyz((dist, dist, dist), *angles)
            return tuple(f32(c['center'][i] + off[i]) for i in range(3))
        raise ValueError(kind)

    def emit(self, now, elapsed):
        c = self.c
        if not self.due(elapsed):
            return None
        if c['kind'] == 'point':
            self.time = 0
            return [self.finish(self.position(), c['direction'], now)]
        amount = self.amount()
        if c['kind'] == 'mesh':
            return self.emit_mesh(amount, now)
        pivot = c['center'] if c['kind'] == 'ring' else (0.0, 0.0, 0.0)
        out = []
        for _ in range(amount):
            pos = self.position()
            out.append(self.finish(pos, c['direction'], now, pivot))
        return out

    def start_vector(self, vertex):
        c = self.c
        if not c['use_normal']:
            return c['direction']
        k = f32(1.0 / c['modifier'])
        return tuple(f32(n * k) for n in vertex[1])

    def emit_mesh(self, amount, now):
        c = self.c
        buffers = c['buffers']
        out = []
        for _ in range(amount):
            if c['every_vertex']:
                for buffer in buffers:
                    for vertex in buffer:
                        out.append(self.finish(vertex[0], self.start_vector(vertex), now))
                continue
            b = c['mb_number'] if c['mb_number'] >= 0 else self.rnd.draw() % len(buffers)
            if not buffers[b]:
                continue
            vertex = buffers[b][self.rnd.draw() % len(buffers[b])]
            out.append(self.finish(vertex[0], self.start_vector(vertex), now))
        return out


def run(cfg, calls):
    emitter = Emitter(cfg, Random())
    now = 1000
    lines = []
    for elapsed in calls:
        now += elapsed
        particles = emitter.emit(now, elapsed)
        if particles is None:
            lines.append('call 0')
            continue
        lines.append('call %d' % len(particles))
        for pos, vec, start, end, colour in particles:
            lines.append('%.9g %.9g %.9g %.9g %.9g %.9g %d %d %d %d %d %d' %
                         (pos + vec + (start, end) + tuple(colour)))
    return lines


COMMON = dict(direction=(f32(0.1), f32(0.2), f32(-0.05)), min_rate=5, max_rate=10,
              min_colour=(200, 10, 20, 30), max_colour=(255, 250, 240, 230), min_life=1000, max_life=3000,
              max_angle=30)
MESH = [[((0.0, 0.0, 0.0), (0.0, 1.0, 0.0)), ((1.0, 0.0, 0.0), (1.0, 0.0, 0.0)), ((0.0, 2.0, 0.0), (0.0, 0.0, 1.0))],
        [((5.0, 5.0, 5.0), (0.0, -1.0, 0.0)), ((6.0, 5.0, 5.0), (-1.0, 0.0, 0.0)), ((5.0, 7.0, 5.0), (0.0, 0.0, -1.0)),
         ((5.0, 5.0, 9.0), (0.6, 0.8, 0.0))]]
CONFIGS = {
    'point': dict(COMMON, kind='point'),
    'box': dict(COMMON, kind='box', box=((-10.0, 0.0, -10.0), (5.0, 30.0, 10.0))),
    'cylinder': dict(COMMON, kind='cylinder', center=(1.0, 2.0, 3.0), radius=2.0, normal=(0.0, 1.0, 0.0),
                     length=5.0, outline=False),
    'cylinderOutline': dict(COMMON, kind='cylinder', center=(1.0, 2.0, 3.0), radius=2.0,
                            normal=(f32(0.3), 1.0, 0.0), length=5.0, outline=True),
    'ring': dict(COMMON, kind='ring', center=(1.0, 2.0, 3.0), radius=4.0, thickness=1.0, max_angle=20),
    'sphere': dict(COMMON, kind='sphere', center=(1.0, -2.0, f32(0.5)), radius=3.0),
    'meshRandom': dict(COMMON, kind='mesh', buffers=MESH, mb_number=-1, every_vertex=False, use_normal=True,
                       modifier=100.0),
    'meshEveryVertex': dict(COMMON, kind='mesh', buffers=MESH, mb_number=-1, every_vertex=True, use_normal=False,
                            modifier=100.0),
}
CALLS = [100, 100, 300, 10000, 0, 450]

for name in sys.argv[1:]:
    print('emitter ' + name)
    print('\n'.join(run(CONFIGS[name], CALLS)))
