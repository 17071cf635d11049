# Street props: a lamp post, a hydrant, a traffic cone, a bench, a road barrier, a bin.
#   blender -b --factory-startup -P tools/art/props.py -- OUT.glb NAME
# Each stands on the ground at its origin, +Z forward. Material slots: metal, paint, dark,
# lamp, wood, stripe, seam.
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import artlib as A  # noqa: E402


def build(name):
    metal = A.material("metal", (0.45, 0.47, 0.5), metallic=0.8, roughness=0.35)
    paint = A.material("paint", (0.8, 0.15, 0.1), metallic=0.2, roughness=0.45)
    dark = A.material("dark", (0.12, 0.13, 0.14), metallic=0.5, roughness=0.5)
    lamp = A.material("lamp", (1.0, 0.88, 0.6), emission=4.0)
    wood = A.material("wood", (0.45, 0.3, 0.16), roughness=0.8)
    stripe = A.material("stripe", (0.95, 0.95, 0.92), roughness=0.4)
    orange = A.material("orange", (0.98, 0.45, 0.08), roughness=0.5)
    seam = A.material("seam", (0.03, 0.03, 0.035), roughness=0.8)
    s = A.Shape()
    if name == "lamppost":
        s.cyl(0.16, 0.3, dark, at=(0, 0.15, 0), segs=12)
        s.cyl(0.07, 5.6, dark, at=(0, 3.0, 0), segs=12, r2=0.05, bevel=0)
        s.box((0.08, 0.08, 1.2), dark, at=(0, 5.75, 0.55), bevel=0.02)
        s.box((0.3, 0.12, 0.6), dark, at=(0, 5.7, 1.1), bevel=0.04)
        s.box((0.24, 0.03, 0.5), lamp, at=(0, 5.63, 1.1), bevel=0.01)
    elif name == "hydrant":
        s.cyl(0.16, 0.06, paint, at=(0, 0.03, 0), segs=16)
        s.cyl(0.12, 0.55, paint, at=(0, 0.32, 0), segs=16)
        s.sphere(0.125, paint, at=(0, 0.6, 0), segs=16, scale=(1, 0.8, 1))
        s.cyl(0.03, 0.08, metal, at=(0, 0.72, 0), segs=8, bevel=0)
        for x in (-1, 1):
            s.cyl(0.05, 0.12, metal, at=(x * 0.15, 0.42, 0), axis="x", segs=12)
        s.cyl(0.06, 0.1, metal, at=(0, 0.42, 0.14), axis="z", segs=12)
    elif name == "cone":
        s.box((0.4, 0.04, 0.4), dark, at=(0, 0.02, 0), bevel=0.01)
        s.cyl(0.15, 0.66, orange, at=(0, 0.37, 0), segs=18, r2=0.03, bevel=0)
        s.cyl(0.107, 0.09, stripe, at=(0, 0.33, 0), segs=18, r2=0.09, bevel=0)
        s.cyl(0.07, 0.07, stripe, at=(0, 0.52, 0), segs=18, r2=0.055, bevel=0)
    elif name == "bench":
        for i in range(3):
            s.box((1.8, 0.04, 0.12), wood, at=(0, 0.45, -0.14 + i * 0.14), bevel=0.01)
        for i in range(2):
            s.box((1.8, 0.12, 0.04), wood, at=(0, 0.62 + i * 0.16, -0.24), bevel=0.01,
                  rot=(-10, 0, 0))
        for x in (-0.75, 0.75):
            s.box((0.06, 0.45, 0.4), dark, at=(x, 0.22, 0), bevel=0.015)
            s.box((0.06, 0.45, 0.05), dark, at=(x, 0.68, -0.26), bevel=0.015, rot=(-10, 0, 0))
    elif name == "barrier":
        for x in (-0.9, 0.9):
            s.box((0.08, 1.0, 0.08), dark, at=(x, 0.5, 0), bevel=0.02)
            s.box((0.5, 0.06, 0.3), dark, at=(x, 0.03, 0), bevel=0.02)
        for y in (0.55, 0.85):
            s.box((2.0, 0.18, 0.05), stripe, at=(0, y, 0.05), bevel=0.02)
            for i in range(5):
                s.box((0.16, 0.185, 0.055), paint, at=(-0.8 + i * 0.4, y, 0.05), bevel=0.005,
                      rot=(0, 0, 35))
        s.sphere(0.06, A.material("warn", (1.0, 0.6, 0.1), emission=4.0), at=(-0.9, 1.05, 0),
                 segs=10)
    elif name == "bin":
        s.cyl(0.28, 0.9, A.material("binGreen", (0.16, 0.36, 0.22), metallic=0.3,
                                    roughness=0.5), at=(0, 0.45, 0), segs=20, r2=0.3)
        s.cyl(0.31, 0.06, dark, at=(0, 0.92, 0), segs=20)
        for i in range(6):
            a = i * math.pi / 3
            s.box((0.03, 0.7, 0.03), seam, at=(0.29 * math.cos(a), 0.45, 0.29 * math.sin(a)),
                  bevel=0)
    root = A.part(name, s, None, (0, 0, 0), seam)
    return root


A.make(build)
