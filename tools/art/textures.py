# Procedural surface textures for the models, made with numpy (no Blender needed): each kind is
# a grey detail map (the material's colour multiplies it, so the game can still recolour a
# slot) and a tangent-space normal map of the same reliefs. They tile: a model's faces are
# box-projected onto them at `METRES` metres a repeat.
#
#   panel  metal plates: seams, rivets along them, scratches, grime in the seams and creases
#   wall   rendered concrete: blocks, hairline cracks, rain streaks
#   cloth  a woven fabric with worn patches
#   grain  rubber, wood and dark fittings: fine grain and blotches, no seams
#
# The same kind gives the same bytes on every run (fixed seeds), and the images are small (a grey
# base colour, 128 x 128, drawn at 256 x 256 and averaged down): a repeat of 0.6 m still holds
# twice the texels a metre that a robot covers on screen, and every model file carries its own
# copy, so the web download stays small.
import struct
import zlib

import numpy as np

SIZE = 256  # drawn at this side, then averaged down to SIDE
METRES = {"panel": 0.6, "wall": 4.0, "cloth": 0.45, "grain": 0.6}
KINDS = tuple(METRES)
SIDE = 128


def _blur(a, r):
    """A box blur of radius r, wrapping at the edges (the textures tile)."""
    out = a.copy()
    for axis in (0, 1):
        acc = np.zeros_like(out)
        for d in range(-r, r + 1):
            acc += np.roll(out, d, axis=axis)
        out = acc / (2 * r + 1)
    return out


def _noise(rng, cells):
    """Smooth value noise that tiles: random values on a cells x cells grid, blurred up."""
    small = rng.random_sample((cells, cells))
    big = np.kron(small, np.ones((SIZE // cells, SIZE // cells)))
    return _blur(big, max(1, SIZE // cells // 2))


def _line(mask, x0, y0, x1, y1, value=1.0):
    n = int(max(abs(x1 - x0), abs(y1 - y0))) + 1
    xs = np.linspace(x0, x1, n).astype(int) % SIZE
    ys = np.linspace(y0, y1, n).astype(int) % SIZE
    mask[ys, xs] = np.maximum(mask[ys, xs], value)


def _disc(mask, cx, cy, r, value=1.0):
    y, x = np.mgrid[0:SIZE, 0:SIZE]
    dx = (x - cx + SIZE / 2) % SIZE - SIZE / 2
    dy = (y - cy + SIZE / 2) % SIZE - SIZE / 2
    d = np.sqrt(dx * dx + dy * dy)
    mask[:] = np.maximum(mask, value * np.clip(1.0 - d / r, 0.0, 1.0))


def _panel(rng):
    seams = np.zeros((SIZE, SIZE))
    rivets = np.zeros((SIZE, SIZE))
    # Two rows of plates, staggered like a hull's.
    rows = (0, SIZE // 2)
    cuts = ((0, 96), (40, 170))
    for y in rows:
        seams[y:y + 3, :] = 1.0
    for (y0, xs) in zip(rows, cuts):
        for x in xs:
            seams[y0:y0 + SIZE // 2, x:x + 3] = 1.0
    for y in rows:
        for x in range(8, SIZE, 20):
            _disc(rivets, x, y + 7, 2.6)
    for (y0, xs) in zip(rows, cuts):
        for x in xs:
            for y in range(y0 + 14, y0 + SIZE // 2 - 6, 22):
                _disc(rivets, x + 8, y, 2.6)
    scratches = np.zeros((SIZE, SIZE))
    for _ in range(60):
        x, y = rng.randint(0, SIZE, 2)
        a = rng.uniform(0, np.pi)
        ln = rng.uniform(6, 30)
        _line(scratches, x, y, x + np.cos(a) * ln, y + np.sin(a) * ln, rng.uniform(0.5, 1.0))
    grime = _blur(seams, 6) * 1.4 + _blur(rivets, 2) * 0.5
    wear = _noise(rng, 8)
    base = (0.98 - 0.65 * seams - 0.3 * grime - 0.22 * scratches - 0.16 * (wear - 0.5)
            - 0.25 * (rivets > 0.6) + 0.12 * (rivets > 0.85))
    height = -1.0 * seams + 0.9 * rivets - 0.2 * scratches
    return base, height, 3.0


def _wall(rng):
    cracks = np.zeros((SIZE, SIZE))
    joints = np.zeros((SIZE, SIZE))
    for y in range(0, SIZE, 64):
        joints[y:y + 2, :] = 1.0
    for i, y in enumerate(range(0, SIZE, 64)):
        for x in range(0, SIZE, 128):
            joints[y:y + 64, (x + 64 * (i % 2)) % SIZE:(x + 64 * (i % 2)) % SIZE + 2] = 1.0
    for _ in range(8):
        x, y = rng.randint(0, SIZE, 2)
        for _ in range(6):
            nx, ny = x + rng.randint(-12, 13), y + rng.randint(4, 14)
            _line(cracks, x, y, nx, ny)
            x, y = nx, ny
    streaks = _blur(np.kron(rng.random_sample((1, 32)), np.ones((SIZE, SIZE // 32))), 3)
    fall = np.linspace(0.0, 1.0, SIZE)[:, None]
    stucco = _noise(rng, 32) + 0.5 * _noise(rng, 64)
    base = (0.95 - 0.3 * joints - 0.25 * cracks - 0.16 * streaks * fall
            - 0.12 * (stucco - 0.75) - 0.1 * _blur(joints, 3))
    height = -0.8 * joints - 0.6 * cracks + 0.5 * _noise(rng, 16)
    return base, height, 1.5


def _cloth(rng):
    y, x = np.mgrid[0:SIZE, 0:SIZE]
    weave = 0.5 + 0.25 * np.sin(x * np.pi / 4) * np.sign(np.sin(y * np.pi / 8)) \
        + 0.25 * np.sin(y * np.pi / 4) * np.sign(np.cos(x * np.pi / 8))
    worn = _noise(rng, 8)
    base = 0.9 - 0.12 * weave - 0.12 * (worn - 0.5)
    return base, weave, 1.2


def _grain(rng):
    blotch = _noise(rng, 16)
    base = 0.94 - 0.1 * _noise(rng, 64) - 0.16 * (blotch - 0.5)
    return base, _noise(rng, 16), 3.0


def make(kind):
    """The kind's base colour (SIDE x SIDE, grey, 0..255) and normal map (SIDE x SIDE x 3)."""
    rng = np.random.RandomState(1 + KINDS.index(kind))
    base, height, bump = {"panel": _panel, "wall": _wall, "cloth": _cloth,
                          "grain": _grain}[kind](rng)
    # Averaged down; the slopes per (bigger) pixel grow, the surface's do not.
    f = SIZE // SIDE
    base = base.reshape(SIDE, f, SIDE, f).mean(axis=(1, 3))
    height = height.reshape(SIDE, f, SIDE, f).mean(axis=(1, 3))
    bump /= f
    # Few grey levels: the same look, and the PNG packs far tighter.
    grey = (np.round(np.clip(base, 0.0, 1.0) * 63.0) * (255.0 / 63.0)).astype(np.uint8)
    # Normals from the height's slopes: x along the image's columns (u), y along its rows (v).
    dx = (np.roll(height, -1, axis=1) - np.roll(height, 1, axis=1)) * 0.5 * bump
    dy = (np.roll(height, -1, axis=0) - np.roll(height, 1, axis=0)) * 0.5 * bump
    n = np.stack([-dx, -dy, np.ones_like(dx)], axis=2)
    n /= np.linalg.norm(n, axis=2, keepdims=True)
    # Even steps: a slope's shading does not need the last bit, and the PNG packs smooth runs.
    normal = (np.round((n * 0.5 + 0.5) * 127.5) * 2.0).clip(0, 255).astype(np.uint8)
    return grey, normal


def png(pixels):
    """A PNG of a grey (H x W) or RGB (H x W x 3) uint8 image; each row takes the filter that
    leaves it the smallest differences (none, left, up or Paeth), as PNG encoders do."""
    h, w = pixels.shape[:2]
    channels = 1 if pixels.ndim == 2 else pixels.shape[2]
    rows = pixels.reshape(h, w * channels).astype(np.int16)
    zero_row = np.zeros((1, w * channels), np.int16)
    above = np.vstack([zero_row, rows[:-1]])
    left = np.hstack([np.zeros((h, channels), np.int16), rows[:, :-channels]])
    corner = np.hstack([np.zeros((h, channels), np.int16), above[:, :-channels]])
    p = left + above - corner
    pa, pb, pc = np.abs(p - left), np.abs(p - above), np.abs(p - corner)
    paeth = np.where((pa <= pb) & (pa <= pc), left, np.where(pb <= pc, above, corner))
    filtered = {0: rows, 1: rows - left, 2: rows - above, 4: rows - paeth}
    out = []
    for y in range(h):
        best = min(filtered, key=lambda f: int(np.abs(
            ((filtered[f][y] + 128) % 256) - 128).sum()))
        out.append(np.concatenate([[best], filtered[best][y] % 256]))
    raw = np.array(out, dtype=np.int16).astype(np.uint8).tobytes()

    def chunk(tag, data):
        return struct.pack(">I", len(data)) + tag + data + struct.pack(
            ">I", zlib.crc32(tag + data) & 0xffffffff)

    colour = {1: 0, 3: 2}[channels]
    return (b"\x89PNG\r\n\x1a\n"
            + chunk(b"IHDR", struct.pack(">IIBBBBB", w, h, 8, colour, 0, 0, 0))
            + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))
