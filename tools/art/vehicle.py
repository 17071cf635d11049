# The city's vehicles: the flying car and the traffic (sedan, hatchback, van, taxi, police car,
# ambulance, fire engine), and the wrecks a crash leaves (KIND wreck: crumpled front, dented
# roof, smashed glass, dead lights).
#   blender -b --factory-startup -P tools/art/vehicle.py -- OUT.glb KIND [wreck]
# A car's origin is on the ground under its middle, +Z forward (the flying car's at the centre
# of its body, as the game flies it). Wheels are nodes of their own ("WheelFL", "WheelFR",
# "WheelRL", "WheelRR", "WheelR2L", "WheelR2R") with their pivot at the axle, so they can roll
# and steer. Material slots: paint, trim, glass, tyre, hub, headlight, taillight, glow, seam,
# and the livery's stripe. The game adds the emergency light bars (they flash).
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import artlib as A  # noqa: E402

# length, width, height, wheel radius, clearance, track, tyre width, axles (z, suffix)
SHAPES = {
    "sedan": (4.4, 1.8, 1.45, 0.33, 0.22, 0.78, 0.24, [(1.3, "F"), (-1.3, "R")]),
    "hatchback": (3.8, 1.72, 1.48, 0.31, 0.2, 0.72, 0.22, [(1.2, "F"), (-1.2, "R")]),
    "van": (4.8, 1.95, 1.95, 0.35, 0.22, 0.82, 0.25, [(1.5, "F"), (-1.5, "R")]),
    "taxi": (4.4, 1.8, 1.45, 0.33, 0.22, 0.78, 0.24, [(1.3, "F"), (-1.3, "R")]),
    "police": (4.4, 1.8, 1.45, 0.33, 0.22, 0.78, 0.24, [(1.3, "F"), (-1.3, "R")]),
    "ambulance": (5.6, 2.1, 2.55, 0.38, 0.26, 0.88, 0.27, [(1.9, "F"), (-1.6, "R")]),
    "fireengine": (7.6, 2.4, 2.95, 0.5, 0.3, 0.98, 0.34, [(2.6, "F"), (-1.6, "R"), (-2.8, "R2")]),
}
PAINT = {"sedan": (0.78, 0.18, 0.16), "hatchback": (0.2, 0.45, 0.75), "van": (0.9, 0.9, 0.88),
         "taxi": (0.95, 0.75, 0.1), "police": (0.92, 0.93, 0.95),
         "ambulance": (0.95, 0.95, 0.93), "fireengine": (0.8, 0.08, 0.06)}


def palette(paint, wreck=False):
    m = dict(
        paint=A.material("paint", paint, metallic=0.5, roughness=0.3),
        trim=A.material("trim", (0.16, 0.17, 0.2), metallic=0.4, roughness=0.5),
        tyre=A.material("tyre", (0.07, 0.07, 0.08), roughness=0.9),
        hub=A.material("hub", (0.72, 0.74, 0.78), metallic=0.9, roughness=0.25),
        glow=A.material("glow", (0.3, 0.85, 1.0), emission=4.0),
        seam=A.material("seam", (0.03, 0.03, 0.035), roughness=0.8),
    )
    if wreck:
        # Smashed glass and dead lights; the game scorches the paint.
        m["glass"] = A.material("glass", (0.1, 0.1, 0.11), metallic=0.2, roughness=0.9)
        m["headlight"] = A.material("headlight", (0.45, 0.43, 0.4), roughness=0.6)
        m["taillight"] = A.material("taillight", (0.35, 0.08, 0.06), roughness=0.6)
    else:
        m["glass"] = A.material("glass", (0.2, 0.34, 0.46), metallic=0.6, roughness=0.08)
        m["headlight"] = A.material("headlight", (1.0, 0.95, 0.8), emission=3.0)
        m["taillight"] = A.material("taillight", (0.95, 0.12, 0.08), emission=2.0)
    return m


def wheel(name, parent, at, r, w, m):
    g = A.Shape()
    g.cyl(r, w, m["tyre"], axis="x", segs=24, bevel=r * 0.25)
    g.cyl(r * 0.62, w + 0.02, m["hub"], axis="x", segs=20, bevel=0.02)
    for i in range(5):  # spokes, so that the rolling shows
        g.box((w + 0.04, r * 0.1, r * 1.0), m["trim"], rot=(i * 36, 0, 0), bevel=0.01)
    g.cyl(r * 0.16, w + 0.06, m["trim"], axis="x", segs=12, bevel=0.01)
    return A.part(name, g, parent, at)


def traffic(kind, wreck=False):
    L, W, H, r, c, track, tw, axles = SHAPES[kind]
    m = palette(PAINT[kind], wreck)
    stripe = A.material("stripe", {"taxi": (0.1, 0.1, 0.1), "police": (0.1, 0.2, 0.6),
                                   "ambulance": (0.85, 0.1, 0.1),
                                   "fireengine": (0.95, 0.9, 0.8)}.get(kind, (0.9, 0.9, 0.9)),
                        roughness=0.4)
    root = A.part("Car")
    b = A.Shape()
    boxy = kind in ("ambulance", "fireengine")
    belt = c + (H - c) * (0.5 if not boxy else 0.42)
    # Lower body: full width above the wheel arches, and between and beyond the wheels; a
    # narrower core between the wheels of an axle so that the wheels show.
    arch = min(belt - 0.1, 2 * r + 0.06)
    b.box((W, belt - arch, L), m["paint"], at=(0, (belt + arch) / 2, 0), bevel=0.1,
          panels=["+x", "-x"])
    b.box((W - 2 * tw - 0.1, arch - c, L - 0.1), m["trim"], at=(0, (arch + c) / 2, 0), bevel=0.02)
    cuts = [-L / 2]
    for az, _ in reversed(axles):
        cuts += [az - r - 0.06, az + r + 0.06]
    cuts.append(L / 2)
    for z0, z1 in zip(cuts[0::2], cuts[1::2]):
        if z1 - z0 > 0.05:
            b.box((W, arch - c, z1 - z0), m["paint"], at=(0, (arch + c) / 2, (z0 + z1) / 2),
                  bevel=0.06)
    b.box((W + 0.03, 0.1, L * 0.98), m["trim"], at=(0, c + 0.06, 0), bevel=0.03)
    for z in (L / 2, -L / 2):
        b.box((W * 0.96, 0.2, 0.16), m["trim"], at=(0, c + 0.22, z), bevel=0.05)
    if boxy:
        # A cab at the front, the box behind it.
        cab_l = 1.9 if kind == "ambulance" else 2.4
        cab_z = L / 2 - cab_l / 2
        # The cab's roof carries the game's light bar: its top sits just under it.
        cab_top = c + (1.5 if kind == "ambulance" else 2.1)
        b.box((W * 0.98, cab_top - belt + 0.05, cab_l), m["paint"],
              at=(0, (cab_top + belt) / 2 - 0.025, cab_z), bevel=0.12)
        b.box((W * 1.0, 0.5, cab_l * 0.62), m["glass"], at=(0, cab_top - 0.4, cab_z + cab_l * 0.12),
              bevel=0.06)
        box_l = L - cab_l - 0.1
        b.box((W, H - belt + 0.1, box_l), m["paint"], at=(0, (H + belt) / 2 + 0.05,
                                                             -L / 2 + box_l / 2), bevel=0.08,
              panels=["+x", "-x", "-z"])
        b.box((W + 0.02, 0.22, box_l * 0.96), stripe, at=(0, belt + 0.2, -L / 2 + box_l / 2),
              bevel=0.02)
        if kind == "fireengine":
            # The ladder along the roof and lockers down the sides.
            for side in (-1, 1):
                b.box((0.06, 0.08, box_l * 0.95), m["hub"], at=(side * 0.35, H + 0.18,
                                                               -L / 2 + box_l / 2), bevel=0.01)
            for i in range(12):
                b.box((0.7, 0.04, 0.04), m["hub"], at=(0, H + 0.18, -L / 2 + 0.3 + i * box_l / 12),
                      bevel=0.005)
            for i in range(4):
                for side in (-1, 1):
                    b.box((0.03, 0.7, box_l / 4 - 0.12), m["trim"],
                          at=(side * W / 2, belt + 0.9, -L / 2 + 0.1 + (i + 0.5) * box_l / 4),
                          bevel=0.01)
        else:
            # A red cross on each side.
            for side in (-1, 1):
                b.box((0.03, 0.5, 0.16), stripe, at=(side * W / 2, H - 0.55, -0.6), bevel=0.005)
                b.box((0.03, 0.16, 0.5), stripe, at=(side * W / 2, H - 0.55, -0.6), bevel=0.005)
    elif kind == "van":
        # One box from a short bonnet back, a raked windscreen and windows in the cab's doors.
        nose = 0.85
        body_l = L - nose
        b.box((W * 0.98, H - belt, body_l), m["paint"], at=(0, (H + belt) / 2, -L / 2 + body_l / 2),
              bevel=0.12, panels=["+x", "-x", "-z"])
        b.box((W * 0.9, (H - belt) * 0.6, 0.3), m["glass"],
              at=(0, belt + (H - belt) * 0.5, L / 2 - nose + 0.05), rot=(-16, 0, 0), bevel=0.06)
        for side in (-1, 1):
            b.box((0.03, (H - belt) * 0.42, body_l * 0.22), m["glass"],
                  at=(side * W * 0.49, belt + (H - belt) * 0.58, L / 2 - nose - body_l * 0.14),
                  bevel=0.01)
        b.box((W * 0.9, 0.06, nose), m["paint"], at=(0, belt + 0.02, L / 2 - nose / 2), bevel=0.03)
        b.box((W + 0.02, 0.12, body_l * 0.9), stripe, at=(0, belt + 0.12, -L / 2 + body_l / 2),
              bevel=0.01)
    else:
        # Glasshouse: a tapered cabin of glass with a painted roof and pillars; a hatchback's
        # runs on to its cut-off tail.
        hatch = kind == "hatchback"
        cabin_l = L * (0.6 if hatch else 0.48)
        cabin_z = -L * (0.14 if hatch else 0.04)
        b.box((W * 0.86, H - belt, cabin_l), m["glass"], at=(0, (H + belt) / 2, cabin_z),
              bevel=0.12, taper=(1.08, 1.12 if hatch else 1.25))
        b.box((W * 0.8, 0.07, cabin_l * 0.62), m["paint"], at=(0, H - 0.02, cabin_z - L * 0.01),
              bevel=0.03)
        b.box((W * 0.9, 0.06, L * 0.24), m["paint"], at=(0, belt + 0.02, L * 0.36), bevel=0.03)
        for side in (-1, 1):
            b.box((0.03, H - belt - 0.06, 0.08), m["paint"],
                  at=(side * W * 0.46, (H + belt) / 2, cabin_z), bevel=0.01)
        b.box((W + 0.02, 0.08, L * 0.7), stripe, at=(0, belt - 0.12, 0), bevel=0.01)
        if kind == "taxi":
            sign = A.material("taxiSign", (1.0, 0.93, 0.6), emission=2.0)
            b.box((0.6, 0.16, 0.25), sign, at=(0, H + 0.08, -L * 0.05), bevel=0.04)
    for side in (-1, 1):
        b.box((0.36, 0.13, 0.05), m["headlight"], at=(side * W * 0.33, belt - 0.15, L / 2),
              bevel=0.02)
        b.box((0.3, 0.12, 0.05), m["taillight"], at=(side * W * 0.36, belt - 0.12, -L / 2),
              bevel=0.02)
    b.box((W * 0.34, 0.12, 0.04), m["seam"], at=(0, c + 0.42, L / 2 + 0.01), bevel=0.01)  # grille
    if wreck:
        # The bonnet buckled up, the bumper hanging off, a dent in the roof, the boot sprung.
        top = c + 0.6
        b.box((W - 0.16, 0.16, 0.9), m["paint"], at=(0, top + 0.08, L / 2 - 0.55),
              rot=(-14, 4, 0), bevel=0.05)
        b.box((W * 0.9, 0.2, 0.18), m["trim"], at=(0.1, c + 0.02, L / 2 + 0.05), rot=(0, 12, 6),
              bevel=0.03)
        b.box((0.9, 0.03, 0.8), m["seam"], at=(-0.2, H + 0.005, -0.3), bevel=0.01)
        b.box((0.4, 0.3, 0.03), m["trim"], at=(W / 2 - 0.3, top + 0.1, -L / 2 - 0.015), bevel=0.01)
    A.part("Body", b, root, (0, 0, 0), m["seam"])
    for az, suffix in axles:
        for side, s in ((-1, "L"), (1, "R")):
            wheel("Wheel" + suffix + s, root, (side * track, r, az), r, tw, m)


def flying_car():
    # The body is in pieces, each a node with its pivot at its middle, so the transformation
    # can grow every piece out of a part of the robot: the hull, the hood, the cabin, the side
    # pods, the lift pads and the spoiler.
    m = palette((0.95, 0.52, 0.12))
    root = A.part("FlyingCar")
    b = A.Shape()
    b.box((2.0, 0.62, 4.4), m["paint"], at=(0, 0.02, 0), bevel=0.2, taper=(0.94, 0.97),
          panels=["+x", "-x"])
    b.box((2.04, 0.18, 4.3), m["trim"], at=(0, -0.27, 0), bevel=0.06)
    b.box((0.9, 0.14, 0.06), m["seam"], at=(0, -0.05, 2.21), bevel=0.02)
    b.box((1.9, 0.12, 0.1), m["trim"], at=(0, 0.2, -2.2), bevel=0.03)
    for x in (-0.62, 0.62):
        b.box((0.42, 0.14, 0.06), m["headlight"], at=(x, 0.08, 2.2), bevel=0.03)
        b.box((0.46, 0.12, 0.05), m["taillight"], at=(x, 0.1, -2.22), bevel=0.03)
    for x in (-1.13, 1.13):
        b.box((0.05, 0.05, 3.6), m["glow"], at=(x * 0.9, -0.18, 0.2), bevel=0.01)
    A.part("Body", b, root, (0, 0, 0), m["seam"])
    hood = A.Shape()
    hood.box((1.9, 0.22, 1.2), m["paint"], bevel=0.09, panels=["+y"])
    A.part("Hood", hood, root, (0, 0.36, 1.5), m["seam"])
    cabin = A.Shape()
    cabin.box((1.7, 0.62, 2.1), m["glass"], bevel=0.2, taper=(1.1, 1.2))
    cabin.box((1.6, 0.1, 1.7), m["paint"], at=(0, 0.33, -0.05), bevel=0.05)
    A.part("Cabin", cabin, root, (0, 0.6, -0.3), m["seam"])
    # Side pods with glowing nozzles.
    for x, name in ((-1.13, "PodL"), (1.13, "PodR")):
        pod = A.Shape()
        pod.cyl(0.2, 1.5, m["trim"], axis="z", segs=18, bevel=0.05, r2=0.17)
        pod.cyl(0.16, 0.05, m["glow"], at=(0, 0, -0.76), axis="z", segs=18, bevel=0)
        pod.cyl(0.19, 0.1, m["hub"], at=(0, 0, 0.75), axis="z", segs=18, bevel=0.02)
        A.part(name, pod, root, (x, 0.05, -0.8))
    # Four lift pads under the floor.
    pads = A.Shape()
    for x in (-0.55, 0.55):
        for z in (-0.75, 0.75):
            pads.cyl(0.3, 0.05, m["glow"], at=(x, -0.01, z), segs=24, bevel=0)
            pads.cyl(0.34, 0.04, m["trim"], at=(x, 0.01, z), segs=24, bevel=0)
    A.part("LiftPads", pads, root, (0, -0.36, 0))
    spoiler = A.Shape()
    for x in (-0.7, 0.7):
        spoiler.box((0.06, 0.3, 0.3), m["trim"], at=(x, -0.1, 0.03), bevel=0.02)
    spoiler.box((1.7, 0.05, 0.38), m["paint"], at=(0, 0.07, -0.02), bevel=0.02)
    A.part("Spoiler", spoiler, root, (0, 0.45, -2.08), m["seam"])
    for i, name in enumerate(("WheelFL", "WheelFR", "WheelRL", "WheelRR")):
        x = 1.0 if i % 2 else -1.0
        z = 1.45 if i < 2 else -1.45
        wheel(name, root, (x, -0.2, z), 0.38, 0.34, m)


def vehicle(kind, variant=""):
    flying_car() if kind == "flyingcar" else traffic(kind, variant == "wreck")


A.make(vehicle)
