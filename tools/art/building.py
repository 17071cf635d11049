# The city's building kit: modules a block of any size is tiled from. A storey is 3.5 m high
# and a bay 4 m wide; each module's origin is at its bottom middle, its face towards +Z.
#   blender -b --factory-startup -P tools/art/building.py -- OUT.glb MODULE
# Modules: storey (two windows, a ledge), shopfront (ground floor: shop window, door, awning),
# corner (a pilaster that covers the joint of two faces), roof (parapet with a rooftop unit).
# Material slots: wall, frame, window (lit at night), awning, dark.
#
# The kit is tiled along every street, so it is built light: flat faces, only the faces that
# can be seen (a module's back and its ends lie inside the building or against the next
# module), windows and doors as openings with a shallow reveal, and the fine relief (bricks,
# courses) left to the wall's texture and normal map.
import os
import sys

import bmesh

sys.path.insert(0, os.path.dirname(__file__))
import artlib as A  # noqa: E402

BAY, STOREY, DEPTH = 4.0, 3.5, 0.4
# The module's face stands FACE in front of the building's own wall, so that its windows and
# doors, REVEAL deep, still sit in front of it.
FACE, REVEAL = 0.14, 0.12

# The faces of an axis-aligned box: outward normal, then the half-extent axes (u, v) whose
# cross product is that normal, so each quad winds counter-clockwise seen from outside.
_SIDES = {"+x": (0, 2, 1, -1, 1), "-x": (0, 2, 1, 1, 1), "+y": (1, 0, 2, 1, -1),
          "-y": (1, 0, 2, 1, 1), "+z": (2, 0, 1, 1, 1), "-z": (2, 0, 1, -1, 1)}


def _quad(bm, corners):
    bm.faces.new([bm.verts.new(A.bv(*c)) for c in corners])


def slab(shape, size, mat, at=(0, 0, 0), faces=("+x", "-x", "+y", "-y", "+z"), rot=(0, 0, 0)):
    """A box without bevels of only the listed faces (by default all but its back)."""
    bm = bmesh.new()
    h = [s / 2 for s in size]
    for f in faces:
        n, a, b, su, sv = _SIDES[f]
        sign = 1 if f[0] == "+" else -1
        c = [0.0, 0.0, 0.0]
        c[n] = sign * h[n]
        u = [0.0, 0.0, 0.0]
        v = [0.0, 0.0, 0.0]
        u[a] = su * h[a]
        v[b] = sv * h[b]
        _quad(bm, [tuple(c[i] + du * u[i] + dv * v[i] for i in range(3))
                   for du, dv in ((-1, -1), (1, -1), (1, 1), (-1, 1))])
    shape.add(bm, mat, at, rot)


def facade(shape, mat, width, height, holes):
    """The module's face at z = FACE, `width` across and `height` tall from y = 0, with
    rectangular openings `holes` (x0, y0, x1, y1): a grid of quads that share their edges (no
    T-junctions to crack), the cells inside an opening left out; and its top, seen from the
    air."""
    xs = sorted({-width / 2, width / 2, *[h[0] for h in holes], *[h[2] for h in holes]})
    ys = sorted({0.0, height, *[h[1] for h in holes], *[h[3] for h in holes]})
    bm = bmesh.new()
    grid = {(i, j): bm.verts.new(A.bv(x, y, FACE)) for i, x in enumerate(xs) for j, y in
            enumerate(ys)}
    for i in range(len(xs) - 1):
        for j in range(len(ys) - 1):
            cx, cy = (xs[i] + xs[i + 1]) / 2, (ys[j] + ys[j + 1]) / 2
            if any(h[0] < cx < h[2] and h[1] < cy < h[3] for h in holes):
                continue
            bm.faces.new([grid[i, j], grid[i + 1, j], grid[i + 1, j + 1], grid[i, j + 1]])
    w = width / 2
    _quad(bm, [(-w, height, FACE), (w, height, FACE), (w, height, 0), (-w, height, 0)])
    shape.add(bm, mat)


def opening(shape, hole, lining, back, sill=True):
    """The reveal round opening `hole` (x0, y0, x1, y1), lined in `lining`, closed at its back
    by `back` (glass or a door). Without `sill` it reaches the ground and has no bottom."""
    x0, y0, x1, y1 = hole
    f, d = FACE, FACE - REVEAL
    bm = bmesh.new()
    _quad(bm, [(x0, y0, d), (x0, y0, f), (x0, y1, f), (x0, y1, d)])  # left, facing +X
    _quad(bm, [(x1, y0, f), (x1, y0, d), (x1, y1, d), (x1, y1, f)])  # right, facing -X
    _quad(bm, [(x0, y1, d), (x0, y1, f), (x1, y1, f), (x1, y1, d)])  # head, facing down
    if sill:
        _quad(bm, [(x0, y0, f), (x0, y0, d), (x1, y0, d), (x1, y0, f)])  # bottom, facing up
    shape.add(bm, lining)
    bm = bmesh.new()
    _quad(bm, [(x0, y0, d), (x1, y0, d), (x1, y1, d), (x0, y1, d)])
    shape.add(bm, back)


def window(shape, hole, frame, glass):
    """A window: the opening, a mullion and a transom standing proud of the glass."""
    x0, y0, x1, y1 = hole
    opening(shape, hole, frame, glass)
    mx, ty = (x0 + x1) / 2, y0 + (y1 - y0) * 0.68
    slab(shape, (0.05, y1 - y0, 0.04), frame, at=(mx, (y0 + y1) / 2, FACE - REVEAL + 0.02),
         faces=("+z", "+x", "-x"))
    slab(shape, (x1 - x0, 0.05, 0.04), frame, at=(mx, ty, FACE - REVEAL + 0.02),
         faces=("+z", "+y", "-y"))


def build(name):
    wall = A.material("wall", (0.72, 0.68, 0.6), roughness=0.85, texture="wall")
    frame = A.material("frame", (0.25, 0.26, 0.28), metallic=0.5, roughness=0.4)
    window_mat = A.material("window", (0.35, 0.5, 0.62), metallic=0.6, roughness=0.1,
                            emission=0.4)
    awning = A.material("awning", (0.75, 0.2, 0.15), roughness=0.7)
    stripe = A.material("awningStripe", (0.92, 0.9, 0.85), roughness=0.7)
    dark = A.material("dark", (0.15, 0.15, 0.16), roughness=0.6)
    s = A.Shape()
    if name == "storey":
        holes = [(x - 0.6, 1.0, x + 0.6, 2.6) for x in (-1.0, 1.0)]
        facade(s, wall, BAY, STOREY, holes)
        for h in holes:
            window(s, h, frame, window_mat)
            slab(s, (1.4, 0.08, 0.18), wall, at=((h[0] + h[2]) / 2, 0.96, FACE + 0.06))  # sill
        slab(s, (BAY, 0.12, 0.12), wall, at=(0, 0.06, FACE + 0.04), faces=("+y", "+z"))  # ledge
    elif name == "shopfront":
        height = STOREY + 0.5
        shop, door = (-1.7, 0.3, 0.7, 2.7), (0.85, 0.0, 1.85, 2.3)
        facade(s, wall, BAY, height, [shop, door])
        window(s, shop, frame, window_mat)
        opening(s, door, frame, dark, sill=False)
        slab(s, (3.8, 0.5, 0.12), frame, at=(0, 3.2, FACE + 0.06))  # sign band
        slab(s, (3.6, 0.3, 0.04), A.material("sign", (1.0, 0.85, 0.45), emission=2.5),
             at=(0, 3.2, FACE + 0.14), faces=("+z", "+y", "-y", "+x", "-x"))
        # The awning: one sloping slab in stripes, each stripe its top, its front lip and its
        # underside (the robot looks up at it).
        for i in range(8):
            slab(s, (0.5, 0.06, 1.1), awning if i % 2 == 0 else stripe,
                 at=(-1.75 + i * 0.5, 2.8, FACE + 0.5), rot=(-20, 0, 0),
                 faces=("+y", "-y", "+z"))
        slab(s, (4.0, 0.06, 1.1), awning, at=(0, 2.8, FACE + 0.5), rot=(-20, 0, 0),
             faces=("+x", "-x"))
    elif name == "corner":
        # A pilaster centred on the building's corner: the two outer faces, their outer edge
        # chamfered (the silhouette a street sees), and the parts of the inner faces that stand
        # out of the walls.
        w, c = 0.3, 0.06
        bm = bmesh.new()
        _quad(bm, [(-w, 0, w), (w - c, 0, w), (w - c, STOREY, w), (-w, STOREY, w)])  # +Z
        _quad(bm, [(w - c, 0, w), (w, 0, w - c), (w, STOREY, w - c), (w - c, STOREY, w)])
        _quad(bm, [(w, 0, w - c), (w, 0, -w), (w, STOREY, -w), (w, STOREY, w - c)])  # +X
        _quad(bm, [(-w, 0, 0), (-w, 0, w), (-w, STOREY, w), (-w, STOREY, 0)])  # -X, outer half
        _quad(bm, [(w, 0, -w), (0, 0, -w), (0, STOREY, -w), (w, STOREY, -w)])  # -Z, outer half
        # Its top, seen from the air where it stands past the roof's edge (counter-clockwise
        # from above).
        top = [(0, 0), (w, -w), (w, w - c), (w - c, w), (-w, w), (-w, 0)]
        bm.faces.new([bm.verts.new(A.bv(x, STOREY, z)) for x, z in reversed(top)])
        s.add(bm, wall)
        slab(s, (0.7, 0.14, 0.7), wall, at=(0, 0.07, 0), faces=("+x", "-x", "+y", "+z", "-z"))
    elif name == "roof":
        slab(s, (BAY, 0.6, 0.3), wall, at=(0, 0.3, -0.15), faces=("+z", "-z"))
        slab(s, (BAY, 0.08, 0.4), frame, at=(0, 0.64, -0.15), faces=("+y", "-y", "+z", "-z"))
        slab(s, (1.4, 0.9, 1.0), A.material("unit", (0.6, 0.62, 0.64), metallic=0.6,
                                            roughness=0.4), at=(0.6, 0.45, -1.4))
        s.cyl(0.35, 0.05, dark, at=(0.6, 0.92, -1.4), segs=10, bevel=0)
        s.cyl(0.08, 1.2, frame, at=(-1.2, 0.6, -1.0), segs=6, bevel=0)
    A.part(name, s)


A.make(build)
