# Where a camera shows world points, worked out from the camera's position, target, up vector and its
# 72 degree vertical field of view: an independent reference for the collision manager's projection.
# Prints "camera orientation x y z screenX screenY" per point; points whose pixel lies within 0.02 of a
# rounding boundary are left out.
import math
import numpy as np

CAMERAS = [((0.0, 0.0, 0.0), (0.0, 0.0, 100.0)), ((10.0, 20.0, -30.0), (-40.0, 5.0, 60.0))]
UP = np.array([0.0, 1.0, 0.0])
FOCAL = 1.0 / math.tan(math.radians(36.0))
# Orientation 0: a 480 x 320 landscape screen; 90: the same target seen as a 320 x 480 portrait screen.
SCREENS = {0: (480, 320), 90: (320, 480)}


def frame(position, target):
    forward = np.array(target) - np.array(position)
    forward /= np.linalg.norm(forward)
    right = np.cross(forward, UP)  # looking down +Z with up +Y, +X is on the left
    right /= np.linalg.norm(right)
    return np.array(position), right, np.cross(right, forward), forward


def rounded_up(v):
    return math.floor(v + 0.5)


def project(camera, orientation, point):
    origin, right, up, forward = frame(*CAMERAS[camera])
    d = np.array(point) - origin
    r, u, a = d @ right, d @ up, d @ forward
    if a < 0:
        return (-10000, -10000), False
    if a == 0:
        a = 1.0  # a point in the camera's plane is not divided
    width, height = SCREENS[orientation]
    f = FOCAL * height / 2.0  # pixels per unit of tangent: the field of view spans the screen's height
    px, py = r * f / a, u * f / a
    near_half = min(abs(px - math.floor(px) - 0.5), abs(py - math.floor(py) - 0.5)) < 0.02
    return (width // 2 + rounded_up(px), height // 2 - rounded_up(py)), near_half


rng = np.random.default_rng(5)
for camera in range(2):
    origin, right, up, forward = frame(*CAMERAS[camera])
    for orientation in (0, 90):
        points = [origin + forward * rng.uniform(5, 400) + right * rng.uniform(-150, 150) +
                  up * rng.uniform(-150, 150) for _ in range(40)]
        points.append(origin - forward * 50 + right * 3)  # behind the camera
        if camera == 0:
            points += [np.array([5.0, 3.0, 0.0]), np.array([1.0, 1.0, -0.001])]
        for p in points:
            (sx, sy), ambiguous = project(camera, orientation, p)
            if not ambiguous:
                print(camera, orientation, "%.9g %.9g %.9g" % tuple(p), sx, sy)
