# The robot's weapons.
#   blender -b --factory-startup -P tools/art/weapon.py -- OUT.glb minigun|launcher
# The minigun points along +Z from its grip at the origin; "Barrels" (0.2 m forward) turns
# about Z and "Muzzle" is an empty at the barrels' mouth, where the flash and tracers start. The launcher sits on the
# shoulder at its origin with four tubes forward and "Muzzle" at their mouth.
# Material slots: metal, dark, glow, seam.
import math
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import artlib as A  # noqa: E402


def minigun(m):
    root = A.part("Minigun")
    g = A.Shape()
    g.box((0.16, 0.18, 0.34), m["dark"], at=(0, 0, 0.02), bevel=0.03, panels=["+x", "-x"])
    g.box((0.05, 0.16, 0.08), m["dark"], at=(0, -0.14, -0.04), bevel=0.02, rot=(15, 0, 0))
    g.box((0.2, 0.14, 0.12), m["metal"], at=(0, 0.04, -0.16), bevel=0.03)  # ammo drum housing
    g.cyl(0.085, 0.1, m["metal"], at=(0, 0.0, 0.22), axis="z", segs=20, bevel=0.01)
    g.box((0.04, 0.03, 0.14), m["glow"], at=(0.08, 0.06, 0.02), bevel=0.008)
    body = A.part("Body", g, root, (0, 0, 0), m["seam"])
    b = A.Shape()
    for i in range(6):
        a = i * math.pi / 3
        b.cyl(0.02, 0.52, m["metal"], at=(0.05 * math.cos(a), 0.05 * math.sin(a), 0.26),
              axis="z", segs=10, bevel=0.004)
    for z in (0.08, 0.44):
        b.cyl(0.078, 0.03, m["dark"], at=(0, 0, z), axis="z", segs=18, bevel=0.005)
    b.cyl(0.03, 0.5, m["dark"], at=(0, 0, 0.25), axis="z", segs=10, bevel=0)
    barrels = A.part("Barrels", b, root, (0, 0, 0.2))
    A.part("Muzzle", None, barrels, (0, 0, 0.54))
    return body


def launcher(m):
    root = A.part("RocketLauncher")
    g = A.Shape()
    g.box((0.34, 0.26, 0.5), m["metal"], at=(0, 0, 0), bevel=0.04, panels=["+x", "-x", "+y"])
    g.box((0.36, 0.04, 0.4), m["dark"], at=(0, -0.13, -0.02), bevel=0.015)
    for x in (-0.08, 0.08):
        for y in (-0.06, 0.06):
            g.cyl(0.055, 0.04, m["dark"], at=(x, y, 0.26), axis="z", segs=16, bevel=0.01)
            g.cyl(0.04, 0.045, m["glow"], at=(x, y, 0.265), axis="z", segs=12, bevel=0)
    g.box((0.08, 0.1, 0.14), m["dark"], at=(0.2, 0.02, 0.1), bevel=0.02)  # sight
    g.box((0.01, 0.05, 0.02), m["glow"], at=(0.2, 0.03, 0.175), bevel=0.003)
    A.part("Body", g, root, (0, 0, 0), m["seam"])
    A.part("Muzzle", None, root, (0, 0, 0.3))


def weapon(kind):
    m = dict(metal=A.material("metal", (0.42, 0.44, 0.48), metallic=0.85, roughness=0.3),
             dark=A.material("dark", (0.12, 0.12, 0.14), metallic=0.6, roughness=0.45),
             glow=A.material("glow", (1.0, 0.55, 0.15), emission=3.0),
             seam=A.material("seam", (0.03, 0.03, 0.035), roughness=0.8))
    minigun(m) if kind == "minigun" else launcher(m)


A.make(weapon)
