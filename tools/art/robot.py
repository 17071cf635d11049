# One of the four hero robots, its measures and colours read from content/robots/robots.json.
#   blender -b --factory-startup -P tools/art/robot.py -- OUT.glb INDEX
# Nodes, as the game's animation drives them: rootBone (hips) > leftLeg, rightLeg, torso >
# head, leftArm > Hand, rightArm > Hand. Material slots: body, trim, joint, glow, seam, visor.
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import artlib as A  # noqa: E402


def build(s):
    body = A.material("body", s["body"], metallic=0.35, roughness=0.42)
    trim = A.material("trim", s["trim"], metallic=0.6, roughness=0.35)
    joint = A.material("joint", A.darker(s["trim"], 0.45), metallic=0.8, roughness=0.4)
    glow = A.material("glow", s["glow"], emission=4.0)
    seam = A.material("seam", (0.03, 0.03, 0.035), roughness=0.8)
    visor = A.material("visor", A.darker(s["glow"], 0.9), metallic=0.2, roughness=0.15,
                       emission=2.5)
    tx, ty, tz = s["torso"]
    ax, ay, az = s["arm"]
    lx, ly, lz = s["leg"]
    hx, hy, hz = s["headSize"]
    hip = ly + 0.05

    root = A.part("Robot")

    # Hips: a pelvis block with the hip axle through it and a belt plate in front.
    pelvis = A.Shape()
    pelvis.box((tx * 0.8, 0.24, tz * 0.8), joint, at=(0, 0.04, 0), bevel=0.05)
    pelvis.cyl(0.09, tx * 0.95, joint, at=(0, -0.02, 0), axis="x", segs=14)
    pelvis.box((tx * 0.42, 0.16, 0.05), trim, at=(0, 0.06, tz * 0.4), bevel=0.02)
    bone = A.part("rootBone", pelvis, root, (0, hip, 0))

    for side, name in ((-1, "leftLeg"), (1, "rightLeg")):
        x = side * (tx * 0.5 - lx * 0.5 - 0.03)
        g = A.Shape()
        g.sphere(lx * 0.42, joint, at=(0, 0, 0), segs=14)
        if s["legs"] == "piston":
            g.cyl(lx * 0.42, ly * 0.5, body, at=(0, -ly * 0.27, 0), segs=16, r2=lx * 0.46)
            g.cyl(lx * 0.3, ly * 0.5, trim, at=(0, -ly * 0.72, 0), segs=14)
            g.cyl(lx * 0.36, 0.06, joint, at=(0, -ly * 0.5, 0), segs=14)
            for px in (-1, 1):  # the pistons either side of the shin
                g.cyl(0.025, ly * 0.55, trim, at=(px * lx * 0.42, -ly * 0.55, -lz * 0.1),
                      segs=8, bevel=0)
            g.box((lx * 0.7, ly * 0.3, 0.05), body, at=(0, -ly * 0.7, lz * 0.3), bevel=0.02,
                  panels=["+z"])
        else:
            g.box((lx, ly * 0.5, lz), body, at=(0, -ly * 0.26, 0), bevel=0.05, taper=(0.88, 0.9),
                  panels=["+z", "+x", "-x"])
            g.cyl(lx * 0.34, lx * 1.06, joint, at=(0, -ly * 0.52, 0), axis="x", segs=14)
            g.box((lx * 1.04, ly * 0.44, lz * 1.08), body, at=(0, -ly * 0.76, 0), bevel=0.05,
                  taper=(1.1, 1.05), panels=["+z", "-z"])
        g.box((lx * 0.8, 0.16, 0.09), trim, at=(0, -ly * 0.5, lz * 0.55), bevel=0.03)  # knee
        # Foot: a sole, a toe cap and an ankle joint.
        g.box((lx + 0.06, 0.09, lz + 0.2), joint, at=(0, -ly + 0.045, 0.07), bevel=0.03)
        g.box((lx + 0.02, 0.08, 0.16), trim, at=(0, -ly + 0.12, lz * 0.5 + 0.08), bevel=0.03,
              rot=(-18, 0, 0))
        g.cyl(lx * 0.3, lx * 0.9, joint, at=(0, -ly + 0.14, 0), axis="x", segs=12)
        g.box((lx * 0.5, 0.03, 0.03), glow, at=(0, -ly + 0.05, lz * 0.5 + 0.17), bevel=0.008)
        A.part(name, g, bone, (x, 0, 0), seam)

    # Torso: a chest wider at the shoulders than the waist, a chest plate and the glowing core,
    # the abdomen's segments, a collar and the jet pack on the back.
    t = A.Shape()
    t.box((tx, ty * 0.62, tz), body, at=(0, ty * 0.66, 0), bevel=0.07, taper=(0.82, 0.9),
          panels=["+x", "-x", "-z"])
    for i in range(3):
        w = tx * (0.62 - 0.04 * i)
        t.box((w, ty * 0.1, tz * 0.84), joint, at=(0, ty * (0.28 - 0.11 * i), 0), bevel=0.025)
    t.box((tx * 0.62, ty * 0.36, 0.07), trim, at=(0, ty * 0.66, tz * 0.5 + 0.01), bevel=0.03,
          taper=(0.8, 1.0), panels=["+z"])
    t.cyl(0.11, 0.05, joint, at=(0, ty * 0.64, tz * 0.5 + 0.05), axis="z", segs=20)
    t.sphere(0.085, glow, at=(0, ty * 0.64, tz * 0.5 + 0.07), segs=16, scale=(1, 1, 0.6))
    t.cyl(hx * 0.35, 0.08, joint, at=(0, ty + 0.0, 0), segs=14)
    for side in (-1, 1):  # vents under the collar
        t.box((tx * 0.16, 0.025, 0.03), seam, at=(side * tx * 0.28, ty * 0.86, tz * 0.5),
              bevel=0.005)
        t.box((tx * 0.16, 0.025, 0.03), seam, at=(side * tx * 0.28, ty * 0.81, tz * 0.5),
              bevel=0.005)
    t.box((tx * 0.6, ty * 0.6, 0.2), joint, at=(0, ty * 0.55, -tz * 0.5 - 0.1), bevel=0.05,
          panels=["-z"])
    for side in (-1, 1):
        t.cyl(0.085, 0.16, trim, at=(side * tx * 0.2, ty * 0.3, -tz * 0.5 - 0.15), segs=14,
              r2=0.07)
        t.cyl(0.06, 0.02, glow, at=(side * tx * 0.2, ty * 0.22, -tz * 0.5 - 0.15), segs=14,
              bevel=0)
    torso = A.part("torso", t, bone, (0, 0.16, 0), seam)

    # Head.
    h = A.Shape()
    if s["head"] == "dome":
        h.sphere(hx * 0.55, body if False else trim, at=(0, hy * 0.5, 0), segs=24,
                 scale=(1, hy / hx, 1))
        h.box((hx * 0.62, hy * 0.2, 0.06), visor, at=(0, hy * 0.55, hx * 0.48), bevel=0.02)
        h.cyl(hx * 0.58, 0.05, joint, at=(0, hy * 0.25, 0), segs=24)
    else:
        main = body if s["head"] == "box" else trim
        h.box((hx, hy, hz), main, at=(0, hy * 0.5, 0), bevel=0.06, taper=(0.9, 0.92),
              panels=["+y"])
        vw = hx * 0.95 if s["head"] == "visor" else hx * 0.5
        h.box((vw, hy * 0.22, 0.05), visor, at=(0, hy * 0.55, hz * 0.5), bevel=0.02)
        h.box((hx * 0.3, hy * 0.16, 0.05), joint, at=(0, hy * 0.2, hz * 0.5), bevel=0.015)
        for side in (-1, 1):  # ear pods
            h.cyl(hy * 0.2, 0.05, joint, at=(side * hx * 0.5, hy * 0.5, 0), axis="x", segs=16)
            h.cyl(hy * 0.09, 0.055, glow, at=(side * hx * 0.5, hy * 0.5, 0), axis="x", segs=12,
                  bevel=0)
    if s["antenna"]:
        h.cyl(0.018, 0.35, trim, at=(hx * 0.3, hy + 0.15, -0.05), segs=8, bevel=0)
        h.sphere(0.03, glow, at=(hx * 0.3, hy + 0.33, -0.05), segs=10)
    A.part("head", h, torso, (0, ty + 0.04, 0), seam)

    # Arms from the shoulders: a ball joint, the upper arm, the elbow, a broader forearm; the
    # hand is a node of its own (the game holds things in it).
    for side, name in ((-1, "leftArm"), (1, "rightArm")):
        x = side * (tx * 0.5 + ax * 0.5 + 0.03)
        a = A.Shape()
        a.sphere(ax * 0.55, joint, at=(0, 0.02, 0), segs=16)
        a.box((ax * 0.9, ay * 0.42, az * 0.9), body, at=(0, -ay * 0.22, 0), bevel=0.04,
              panels=["+x", "-x"])
        a.cyl(ax * 0.36, ax * 0.96, joint, at=(0, -ay * 0.45, 0), axis="x", segs=14)
        a.box((ax, ay * 0.42, az), body, at=(0, -ay * 0.68, 0), bevel=0.045, taper=(0.85, 0.85),
              panels=["+z", "-z"])
        a.box((0.03, ay * 0.25, az * 0.4), glow, at=(side * ax * 0.5, -ay * 0.66, 0),
              bevel=0.01)
        if s["shoulders"]:
            a.box((ax + 0.14, 0.16, az + 0.14), trim, at=(side * 0.03, 0.1, 0), bevel=0.05,
                  panels=["+y"])
            a.box((ax + 0.16, 0.04, az + 0.16), joint, at=(side * 0.03, 0.01, 0), bevel=0.015)
        arm = A.part(name, a, torso, (x, ty - 0.1, 0), seam)
        hand = A.Shape()
        hs = ax * 0.9
        hand.box((hs, hs * 0.8, hs), joint, at=(0, 0.02, 0), bevel=0.03)
        for i in range(3):  # knuckles
            hand.box((hs * 0.26, hs * 0.3, hs * 0.3), trim,
                     at=(-hs * 0.3 + hs * 0.3 * i, -hs * 0.35, hs * 0.22), bevel=0.015)
        A.part("Hand", hand, arm, (0, -ay + 0.04, 0.03), seam)
    return root


def robot(index):
    build(A.content("robots", "robots.json")["robots"][int(index)])


A.make(robot)
