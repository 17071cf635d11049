# The city's building kit: modules a block of any size is tiled from. A storey is 3.5 m high
# and a bay 4 m wide; each module's origin is at its bottom middle, its face towards +Z.
#   blender -b --factory-startup -P tools/art/building.py -- OUT.glb MODULE
# Modules: storey (two windows, a ledge), shopfront (ground floor: shop window, door, awning),
# corner (a pilaster that covers the joint of two faces), roof (parapet with a rooftop unit).
# Material slots: wall, frame, window (lit at night), awning, dark, seam.
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import artlib as A  # noqa: E402

BAY, STOREY, DEPTH = 4.0, 3.5, 0.4


def build(name):
    wall = A.material("wall", (0.72, 0.68, 0.6), roughness=0.85)
    frame = A.material("frame", (0.25, 0.26, 0.28), metallic=0.5, roughness=0.4)
    window = A.material("window", (0.35, 0.5, 0.62), metallic=0.6, roughness=0.1, emission=0.4)
    awning = A.material("awning", (0.75, 0.2, 0.15), roughness=0.7)
    dark = A.material("dark", (0.15, 0.15, 0.16), roughness=0.6)
    seam = A.material("seam", (0.05, 0.05, 0.05), roughness=0.8)
    s = A.Shape()
    if name == "storey":
        s.box((BAY, STOREY, DEPTH), wall, at=(0, STOREY / 2, -DEPTH / 2), bevel=0.01)
        s.box((BAY, 0.12, 0.12), wall, at=(0, 0.06, 0.04), bevel=0.02)  # ledge
        for x in (-1.0, 1.0):
            s.box((1.3, 1.7, 0.1), frame, at=(x, 1.8, 0.0), bevel=0.02)
            s.box((1.16, 1.56, 0.06), window, at=(x, 1.8, 0.03), bevel=0.005)
            s.box((0.04, 1.56, 0.08), frame, at=(x, 1.8, 0.04), bevel=0)
            s.box((1.4, 0.08, 0.18), wall, at=(x, 0.92, 0.06), bevel=0.02)  # sill
    elif name == "shopfront":
        s.box((BAY, STOREY + 0.5, DEPTH), wall, at=(0, (STOREY + 0.5) / 2, -DEPTH / 2),
              bevel=0.01)
        s.box((2.5, 2.4, 0.1), frame, at=(-0.5, 1.5, 0.0), bevel=0.02)
        s.box((2.36, 2.26, 0.06), window, at=(-0.5, 1.5, 0.03), bevel=0.005)
        s.box((1.0, 2.3, 0.12), dark, at=(1.35, 1.15, 0.0), bevel=0.02)  # door
        s.box((3.8, 0.5, 0.12), frame, at=(0, 3.2, 0.02), bevel=0.03)  # sign band
        s.box((3.6, 0.3, 0.06), A.material("sign", (1.0, 0.85, 0.45), emission=2.5),
              at=(0, 3.2, 0.09), bevel=0.01)
        for i in range(8):
            s.box((0.5, 0.06, 1.1), awning if i % 2 == 0 else A.material("awningStripe",
                  (0.92, 0.9, 0.85), roughness=0.7), at=(-1.75 + i * 0.5, 2.8, 0.5),
                  rot=(-20, 0, 0), bevel=0.005)
    elif name == "corner":
        s.box((0.6, STOREY, 0.6), wall, at=(0, STOREY / 2, 0), bevel=0.04, panels=["+z", "+x"])
        s.box((0.7, 0.14, 0.7), wall, at=(0, 0.07, 0), bevel=0.02)
    elif name == "roof":
        s.box((BAY, 0.6, 0.3), wall, at=(0, 0.3, -0.15), bevel=0.02)
        s.box((BAY, 0.08, 0.4), frame, at=(0, 0.64, -0.15), bevel=0.02)
        s.box((1.4, 0.9, 1.0), A.material("unit", (0.6, 0.62, 0.64), metallic=0.6,
                                          roughness=0.4), at=(0.6, 0.45, -1.4), bevel=0.05,
              panels=["+z", "+x", "-x"])
        s.cyl(0.35, 0.05, dark, at=(0.6, 0.92, -1.4), segs=20, bevel=0)
        s.cyl(0.08, 1.2, frame, at=(-1.2, 0.6, -1.0), segs=10, bevel=0)
    A.part(name, s, None, (0, 0, 0), seam)


A.make(build)
