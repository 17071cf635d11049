# The enemy robot: a heavy three-metre machine of dark plate with warning-coloured trim, a squat
# turret head with one red eye, a cannon for a right arm and a claw for a left.
#   blender -b --factory-startup -P tools/art/enemy_robot.py -- OUT.glb
# Nodes: rootBone > leftLeg, rightLeg, torso > head, leftArm > Claw, rightArm > Cannon (its
# barrel along -Y, the muzzle 0.92 m down). Material slots: plate, stripe, skin (the dark parts), eye, seam.
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import artlib as A  # noqa: E402

HIP = 1.35


def build():
    plate = A.material("plate", (0.26, 0.28, 0.3), metallic=0.55, roughness=0.5)
    stripe = A.material("stripe", (0.95, 0.7, 0.1), roughness=0.45)
    skin = A.material("skin", (0.1, 0.1, 0.11), metallic=0.7, roughness=0.45)
    eye = A.material("eye", (1.0, 0.12, 0.08), emission=5.0)
    seam = A.material("seam", (0.03, 0.03, 0.035), roughness=0.8)
    root = A.part("EnemyRobot")
    p = A.Shape().box((0.9, 0.36, 0.6), skin, bevel=0.06)
    p.cyl(0.14, 1.0, skin, at=(0, -0.05, 0), axis="x", segs=16)
    p.box((0.5, 0.2, 0.06), stripe, at=(0, 0.02, 0.31), bevel=0.02)
    bone = A.part("rootBone", p, root, (0, HIP, 0))
    for side, name in ((-1, "leftLeg"), (1, "rightLeg")):
        g = A.Shape()
        g.box((0.36, 0.6, 0.44), plate, at=(0, -0.32, 0), bevel=0.06, panels=["+z", "+x", "-x"])
        g.cyl(0.16, 0.4, skin, at=(0, -0.64, 0), axis="x", segs=16)
        g.box((0.42, 0.58, 0.5), plate, at=(0, -0.95, 0), bevel=0.07, taper=(1.15, 1.1),
              panels=["+z"])
        g.box((0.3, 0.22, 0.07), stripe, at=(0, -0.62, 0.25), bevel=0.02)
        g.box((0.5, 0.18, 0.72), skin, at=(0, -1.27, 0.1), bevel=0.05)
        g.box((0.46, 0.1, 0.2), plate, at=(0, -1.2, 0.42), bevel=0.03, rot=(-20, 0, 0))
        for x in (-0.12, 0.12):
            g.cyl(0.03, 0.5, A.material("piston", (0.6, 0.62, 0.65), metallic=0.9, roughness=0.3),
                  at=(x, -0.9, -0.26), segs=8, bevel=0)
        A.part(name, g, bone, (side * 0.38, 0, 0), seam)
    t = A.Shape()
    t.box((1.3, 1.0, 0.82), plate, at=(0, 0.5, 0), bevel=0.1, taper=(0.8, 0.85),
          panels=["+x", "-x", "-z"])
    for i in range(3):
        t.box((0.16, 0.34, 0.04), stripe, at=(-0.3 + 0.3 * i, 0.68, 0.415), rot=(0, 0, 25),
              bevel=0.01)
    t.box((0.7, 0.16, 0.05), skin, at=(0, 0.3, 0.41), bevel=0.02)
    for i in range(4):
        t.box((0.62, 0.02, 0.02), seam, at=(0, 0.25 + i * 0.035, 0.44), bevel=0)
    for side in (-1, 1):
        t.cyl(0.09, 0.5, skin, at=(side * 0.3, 0.95, -0.34), segs=12)
        t.cyl(0.06, 0.02, eye, at=(side * 0.3, 1.2, -0.34), segs=12, bevel=0)
    t.cyl(0.3, 0.1, skin, at=(0, 1.0, 0.05), segs=20)
    torso = A.part("torso", t, bone, (0, 0.16, 0), seam)
    h = A.Shape()
    h.cyl(0.34, 0.34, skin, at=(0, 0.17, 0), segs=12, r2=0.3, bevel=0.04)
    h.box((0.44, 0.1, 0.08), seam, at=(0, 0.19, 0.3), bevel=0.02)
    h.box((0.4, 0.07, 0.06), eye, at=(0, 0.19, 0.32), bevel=0.015)
    h.box((0.5, 0.04, 0.4), stripe, at=(0, 0.35, 0), bevel=0.015)
    h.cyl(0.02, 0.35, skin, at=(0.2, 0.5, -0.1), segs=6, bevel=0)
    h.sphere(0.03, eye, at=(0.2, 0.68, -0.1), segs=8)
    A.part("head", h, torso, (0, 1.02, 0.05), seam)
    for side, name in ((-1, "leftArm"), (1, "rightArm")):
        a = A.Shape()
        a.sphere(0.2, skin, segs=16)
        a.box((0.32, 0.95, 0.36), plate, at=(0, -0.42, 0), bevel=0.05, panels=["+x", "-x"])
        a.box((0.46, 0.26, 0.56), stripe, at=(side * 0.04, 0.06, 0), bevel=0.05, panels=["+y"])
        a.box((0.48, 0.05, 0.58), skin, at=(side * 0.04, -0.08, 0), bevel=0.015)
        arm = A.part(name, a, torso, (side * 0.84, 0.86, 0), seam)
        if side < 0:
            c = A.Shape().box((0.3, 0.16, 0.3), skin, bevel=0.04)
            for x in (-0.09, 0.09):
                c.box((0.07, 0.24, 0.08), skin, at=(x, -0.16, 0.06), bevel=0.02, rot=(12, 0, 0))
                c.box((0.075, 0.05, 0.085), stripe, at=(x, -0.27, 0.08), bevel=0.01)
            c.box((0.07, 0.2, 0.08), skin, at=(0, -0.14, -0.1), bevel=0.02, rot=(-15, 0, 0))
            A.part("Claw", c, arm, (0, -0.95, 0))
        else:
            c = A.Shape()
            c.box((0.36, 0.42, 0.38), skin, at=(0, -0.1, 0), bevel=0.06)
            c.cyl(0.15, 0.6, skin, at=(0, -0.55, 0), segs=16)
            c.cyl(0.2, 0.12, skin, at=(0, -0.82, 0), segs=16)
            c.cyl(0.1, 0.02, eye, at=(0, -0.89, 0), segs=16, bevel=0)
            for y in (-0.4, -0.6):
                c.cyl(0.17, 0.04, stripe, at=(0, y, 0), segs=16, bevel=0.005)
            A.part("Cannon", c, arm, (0, -0.92, 0), seam)


A.make(build)
