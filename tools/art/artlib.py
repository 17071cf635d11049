# Shared modelling kit for the game's Blender scripts: bevelled parts, smooth normals, panel
# lines, emissive lights, a palette of named materials with their surface textures (textures.py),
# box-projected texture coordinates, vertex-colour ambient occlusion, a preview render and the
# glTF export.
#
# Coordinates are the game's: metres, Y up, +Z forward, a model's left at -X. Blender is Z up,
# so every position given here goes through `bv` on its way in; the glTF exporter turns it back.
# A part is a Blender object whose origin is its joint: the game's animation turns the node of
# the same name about that point.
import json
import math
import os
import struct
import sys

import bmesh
import bpy
from mathutils import Matrix, Vector

sys.path.insert(0, os.path.dirname(__file__))
import textures  # noqa: E402

REPO = os.path.abspath(os.path.join(os.path.dirname(__file__), "..", ".."))


def args():
    """The script's own arguments, after Blender's `--`."""
    return sys.argv[sys.argv.index("--") + 1:] if "--" in sys.argv else []


def bv(x, y, z):
    """Game position (Y up, +Z forward) to Blender's (Z up, -Y forward)."""
    return Vector((x, -z, y))


def make(build):
    """The scripts' main: `blender ... -P SCRIPT -- OUT.glb [ARG]` builds the model with
    build(ARG) (or build() without one) in an empty scene and writes OUT.glb."""
    out, rest = args()[0], args()[1:]
    reset()
    build(*rest)
    export(out)


def reset():
    bpy.ops.wm.read_factory_settings(use_empty=True)
    for block in (bpy.data.meshes, bpy.data.materials, bpy.data.objects):
        for item in list(block):
            block.remove(item)


def content(*path):
    with open(os.path.join(REPO, "content", *path)) as f:
        return json.load(f)


# ------------------------------------------------------------------ palette

# The surface texture of a material by its name, where the default (panel) does not fit; None
# leaves it plain. Lights and glass stay plain whatever their name.
SURFACES = {"wall": "wall", "top": "cloth", "bottom": "cloth", "awning": "cloth",
            "awningStripe": "cloth", "tyre": "grain", "wood": "grain", "shoes": "grain",
            "dark": "grain", "seam": None, "glass": None, "skin": None, "hair": "cloth"}
_surface = {}


def material(name, color, metallic=0.0, roughness=0.55, emission=0.0, texture="auto"):
    """A named material slot. The game recolours slots by name (body, trim, glow...), so the
    names are part of a model's contract with its builder. `texture` is its surface (a kind of
    textures.py, None for plain); "auto" picks one by the name (SURFACES, else panel), and
    anything that glows stays plain."""
    if texture == "auto":
        texture = None if emission > 0.0 else SURFACES.get(name, "panel")
    _surface[name] = texture
    m = bpy.data.materials.get(name)
    if m is None:
        m = bpy.data.materials.new(name)
    m.use_nodes = True
    bsdf = m.node_tree.nodes["Principled BSDF"]
    rgba = (color[0], color[1], color[2], 1.0)
    bsdf.inputs["Base Color"].default_value = rgba
    bsdf.inputs["Metallic"].default_value = metallic
    bsdf.inputs["Roughness"].default_value = roughness
    if emission > 0.0:
        bsdf.inputs["Emission"].default_value = rgba
        bsdf.inputs["Emission Strength"].default_value = emission
    m.diffuse_color = rgba  # the workbench preview shows this one
    m.metallic = min(metallic, 0.2)  # the preview's studio light shows metal as near black
    m.roughness = roughness
    return m


def darker(c, f):
    return (c[0] * f, c[1] * f, c[2] * f)


# ------------------------------------------------------------------ shapes
#
# Each shape adds its faces to a bmesh with one material index; a part gathers several shapes
# into one mesh object.

class Shape:
    def __init__(self):
        self.bm = bmesh.new()
        self.materials = []

    def slot(self, mat):
        if mat not in self.materials:
            self.materials.append(mat)
        return self.materials.index(mat)

    def add(self, bm, mat, at=(0, 0, 0), rot=(0, 0, 0)):
        """Adds bmesh `bm` (built in game space) at game position `at`, rotated by game Euler
        degrees `rot` (X, Y, Z)."""
        before = len(self.bm.faces)
        m = _game_matrix(at, rot)
        bm.transform(m)
        mesh = bpy.data.meshes.new("tmp")
        bm.to_mesh(mesh)
        bm.free()
        self.bm.from_mesh(mesh)
        bpy.data.meshes.remove(mesh)
        self.bm.faces.ensure_lookup_table()
        idx = self.slot(mat)
        for f in self.bm.faces[before:]:
            f.material_index = idx
        return self

    def box(self, size, mat, at=(0, 0, 0), bevel=0.03, rot=(0, 0, 0), taper=None, panels=None):
        self.add(box(size, bevel, taper, panels, self, mat), mat, at, rot)
        return self

    def cyl(self, r, h, mat, at=(0, 0, 0), axis="y", segs=16, bevel=0.01, r2=None, rot=None):
        ax = {"y": (0, 0, 0), "x": (0, 0, 90), "z": (90, 0, 0)}[axis]
        self.add(cylinder(r, h, segs, bevel, r2), mat, at, rot or ax)
        return self

    def sphere(self, r, mat, at=(0, 0, 0), segs=16, scale=(1, 1, 1)):
        bm = bmesh.new()
        bmesh.ops.create_uvsphere(bm, u_segments=segs, v_segments=max(6, segs // 2), radius=r)
        bmesh.ops.scale(bm, vec=Vector((scale[0], scale[2], scale[1])), verts=bm.verts)
        self.add(bm, mat, at)
        return self

    def mesh(self, name):
        me = bpy.data.meshes.new(name)
        self.bm.normal_update()
        self._project_uvs()
        self.bm.to_mesh(me)
        self.bm.free()
        for m in self.materials:
            me.materials.append(m)
        for p in me.polygons:
            p.use_smooth = True
        me.use_auto_smooth = True
        me.auto_smooth_angle = math.radians(50)
        return me


    def _project_uvs(self):
        """Box projection: each face takes its texture coordinates from the plane its normal
        faces most (a cylinder's sides each from their own), at its surface's scale. Faces
        meeting at an edge of the box split there, which their normals already do."""
        uv = self.bm.loops.layers.uv.verify()
        for f in self.bm.faces:
            mat = self.materials[f.material_index] if self.materials else None
            kind = _surface.get(mat.name) if mat is not None else None
            k = 1.0 / textures.METRES.get(kind, 1.0)
            n = f.normal
            # Rounded, so that a face at 45 degrees (a bevel's middle) always picks the same
            # plane whatever the last bits of its normal are on this run.
            ax, ay, az = (round(abs(c), 4) for c in n)
            for loop in f.loops:
                p = loop.vert.co
                if az >= ax and az >= ay:  # top and bottom (Blender Z is up)
                    u, v = p.x, p.y * (1 if n.z > 0 else -1)
                elif ax >= ay:  # the sides facing +-X
                    u, v = p.y * (1 if n.x > 0 else -1), p.z
                else:  # the front and back
                    u, v = p.x * (-1 if n.y > 0 else 1), p.z
                loop[uv].uv = (u * k, v * k)


def _game_matrix(at, rot):
    rx, ry, rz = (math.radians(a) for a in rot)
    # Game X, Y, Z axes are Blender X, Z, -Y.
    r = (Matrix.Rotation(ry, 4, "Z") @ Matrix.Rotation(rx, 4, "X") @ Matrix.Rotation(-rz, 4, "Y"))
    return Matrix.Translation(bv(*at)) @ r


def box(size, bevel=0.03, taper=None, panels=None, shape=None, mat=None):
    """A box centred on the origin, edges rounded by `bevel`. `taper` (sx, sz) narrows its
    bottom; `panels` lists the faces (+x -x +y -y +z -z) that get an inset plate with a dark
    seam round it (the seam material is the shape's "seam" slot)."""
    bm = bmesh.new()
    bmesh.ops.create_cube(bm, size=1.0)
    sx, sy, sz = size
    bmesh.ops.scale(bm, vec=Vector((sx, sz, sy)), verts=bm.verts)
    if taper:
        for v in bm.verts:
            if v.co.z < 0:
                v.co.x *= taper[0]
                v.co.y *= taper[1]
    if bevel > 0:
        b = min(bevel, 0.45 * min(sx, sy, sz))
        bmesh.ops.bevel(bm, geom=list(bm.edges), offset=b, segments=2, profile=0.5,
                        affect="EDGES", clamp_overlap=True)
    if panels and shape is not None:
        _panel(bm, panels, shape)
    return bm


_AXES = {"+x": Vector((1, 0, 0)), "-x": Vector((-1, 0, 0)), "+y": Vector((0, 0, 1)),
         "-y": Vector((0, 0, -1)), "+z": Vector((0, -1, 0)), "-z": Vector((0, 1, 0))}


def _panel(bm, sides, shape):
    """Panel lines: the flat face on each side gets a thin inset ring (the seam, dark) and a
    plate raised a few millimetres inside it."""
    bm.faces.ensure_lookup_table()
    seam = bm.faces.layers.int.get("seam") or bm.faces.layers.int.new("seam")
    for side in sides:
        n = _AXES[side]
        faces = [f for f in bm.faces if f.normal.dot(n) > 0.999]
        if not faces:
            continue
        f = max(faces, key=lambda f: f.calc_area())
        w = min((f.verts[i].co - f.verts[i - 1].co).length for i in range(len(f.verts)))
        t = max(0.006, min(0.02, w * 0.08))
        ring = bmesh.ops.inset_individual(bm, faces=[f], thickness=t, depth=0.0)["faces"]
        for r in ring:
            r[seam] = 1
        inner = bmesh.ops.inset_individual(bm, faces=[f], thickness=t * 0.6, depth=0.004)["faces"]
        for r in inner:
            r[seam] = 1


def cylinder(r, h, segs=16, bevel=0.01, r2=None):
    """A cylinder along game Y centred on the origin (r2: the top radius, for cones)."""
    bm = bmesh.new()
    bmesh.ops.create_cone(bm, cap_ends=True, cap_tris=False, segments=segs, radius1=r,
                          radius2=r if r2 is None else r2, depth=h)
    # create_cone is along Blender Z, which is game Y already.
    if bevel > 0:
        caps = [e for e in bm.edges if abs(e.verts[0].co.z - e.verts[1].co.z) < 1e-6]
        bmesh.ops.bevel(bm, geom=caps, offset=min(bevel, h * 0.3, r * 0.3), segments=2,
                        profile=0.5, affect="EDGES", clamp_overlap=True)
    return bm


# ------------------------------------------------------------------ parts

def part(name, shape=None, parent=None, at=(0, 0, 0), seam_mat=None):
    """An object named `name` whose origin (the joint) sits at game position `at` relative to
    its parent. Without a shape it is an empty node (an anchor)."""
    if shape is not None:
        if seam_mat is not None:
            _apply_seams(shape, seam_mat)
        data = shape.mesh(name)
    else:
        data = None
    ob = bpy.data.objects.new(name, data)
    if data is None:
        ob.empty_display_size = 0.1
    else:
        # Face-area weighted normals: the bevels shade round while the big faces stay flat.
        wn = ob.modifiers.new("WeightedNormal", "WEIGHTED_NORMAL")
        wn.mode = "FACE_AREA"
        wn.keep_sharp = True
    bpy.context.scene.collection.objects.link(ob)
    if parent is not None:
        ob.parent = parent
        ob.matrix_parent_inverse = Matrix.Identity(4)
    ob.location = bv(*at)
    return ob


def _apply_seams(shape, seam_mat):
    seam = shape.bm.faces.layers.int.get("seam")
    if seam is None:
        return
    idx = shape.slot(seam_mat)
    for f in shape.bm.faces:
        if f[seam]:
            f.material_index = idx


def ambient_occlusion(objects, strength=0.8):
    """Bakes a cheap ambient occlusion into each mesh's vertex colours ("Col"): creases and
    corners darken. The game reads it as COLOR_0 and multiplies it into the lighting."""
    for ob in objects:
        if ob.type != "MESH":
            continue
        me = ob.data
        if "Col" not in me.vertex_colors:
            me.vertex_colors.new(name="Col")
        bpy.context.view_layer.objects.active = ob
        for o in bpy.context.view_layer.objects:
            o.select_set(o == ob)
        bpy.ops.object.mode_set(mode="VERTEX_PAINT")
        bpy.ops.paint.vertex_color_dirt(blur_strength=1.0, blur_iterations=1, clean_angle=3.14,
                                        dirt_angle=0.0, dirt_only=True, normalize=False)
        bpy.ops.object.mode_set(mode="OBJECT")
        # Keep it subtle: lift the darkest corners towards white.
        layer = me.vertex_colors["Col"].data
        for d in layer:
            c = d.color
            v = 1.0 - strength * (1.0 - c[0])
            d.color = (v, v, v, 1.0)


# ------------------------------------------------------------------ export and preview

def export(path, root_objects=None, ao=True):
    objs = [o for o in bpy.context.scene.objects]
    if ao:
        ambient_occlusion(objs)
    os.makedirs(os.path.dirname(os.path.abspath(path)), exist_ok=True)
    bpy.ops.export_scene.gltf(filepath=path, export_format="GLB", export_apply=True,
                              export_yup=True, export_colors=True, export_normals=True,
                              export_texcoords=True, export_materials="EXPORT",
                              export_animations=False, export_cameras=False, export_lights=False,
                              export_extras=False, use_selection=False)
    canonicalise(path)
    preview = os.environ.get("ART_PREVIEW_DIR")
    if preview:
        render_preview(os.path.join(preview, os.path.basename(path).replace(".glb", ".png")))


# Normals stored in bytes, which core glTF keeps to floats.
_QUANTISED = "KHR_mesh_quantization"
_TYPES = {"SCALAR": 1, "VEC2": 2, "VEC3": 3, "VEC4": 4}
_DTYPES = {5126: "<f4", 5123: "<u2", 5125: "<u4", 5121: "u1", 5122: "<i2", 5120: "i1"}
# Rounding of positions and texture coordinates before vertices are merged: far below what
# shows (a quarter of a millimetre; a quarter of a texel of the 256 x 256 surface textures), far
# above the last-bit noise of Blender's threaded normal sums. Binary steps leave the low bits of
# each float zero, which the web download's gzip packs.
_GRID = {"POSITION": 2.0 ** -12, "TEXCOORD_0": 2.0 ** -10}


def _stored(name, arr, component):
    """An attribute as the file stores it: positions and coordinates as rounded floats, normals
    as signed bytes (a step of half a degree; the game normalises) and the occlusion as bytes.
    Returns the values, their glTF component type and the accessor's extra fields."""
    import numpy as np
    if name == "NORMAL":
        n = np.asarray(arr, dtype=np.float64)
        n /= np.maximum(np.linalg.norm(n, axis=1, keepdims=True), 1e-12)
        return np.round(n * 127.0).astype(np.int8), 5120, {"normalized": True}
    if name == "COLOR_0":
        scale = {5126: 1.0, 5123: 65535.0, 5121: 255.0}[component]
        c = np.clip(np.asarray(arr, dtype=np.float64) / scale, 0.0, 1.0)
        return np.round(c * 255.0).astype(np.uint8), 5121, {"normalized": True}
    grid = _GRID.get(name, 2.0 ** -12)
    v = np.round(np.asarray(arr, dtype=np.float64) / grid) * grid + 0.0  # no -0.0
    return v.astype(np.float32), 5126, {}


def canonicalise(path):
    """Rewrites a .glb compactly, and so that the same scene always gives the same bytes: the
    exporter merges vertices whose normals differ in the last bit from one run to the next, and
    orders them and the triangles as it meets them, so here every attribute is quantised, the
    vertices merged again and everything put in sorted order."""
    import numpy as np

    data = open(path, "rb").read()
    jlen = struct.unpack_from("<I", data, 12)[0]
    doc = json.loads(data[20:20 + jlen])
    blob = data[20 + jlen + 8:]

    def read(index):
        a = doc["accessors"][index]
        view = doc["bufferViews"][a["bufferView"]]
        n = _TYPES[a["type"]]
        start = view.get("byteOffset", 0) + a.get("byteOffset", 0)
        arr = np.frombuffer(blob, dtype=_DTYPES[a["componentType"]], count=a["count"] * n,
                            offset=start)
        return arr.reshape(a["count"], n) if n > 1 else arr, a

    out = bytearray()
    views, accessors = [], []

    def write(arr, type_, component, target, extra=None):
        while len(out) % 4:
            out.append(0)
        view = {"buffer": 0, "byteOffset": len(out), "target": target}
        if arr.ndim > 1 and arr.shape[1] * arr.itemsize % 4:
            # Each vertex's element starts on four bytes: three bytes of a normal take a fourth.
            stride = (arr.shape[1] * arr.itemsize + 3) // 4 * 4
            padded = np.zeros((arr.shape[0], stride // arr.itemsize), dtype=arr.dtype)
            padded[:, :arr.shape[1]] = arr
            view["byteStride"] = stride
            out.extend(padded.tobytes())
            view["byteLength"] = padded.nbytes - (stride - arr.shape[1] * arr.itemsize)
        else:
            out.extend(arr.tobytes())
            view["byteLength"] = arr.nbytes
        views.append(view)
        acc = {"bufferView": len(views) - 1, "componentType": component,
               "count": int(arr.shape[0]), "type": type_}
        acc.update(extra or {})
        accessors.append(acc)
        return len(accessors) - 1

    # Written an attribute at a time (every primitive's positions, then every normal...): like
    # numbers side by side pack far tighter in the web download's gzip.
    pending = []
    for mesh in doc.get("meshes", []):
        for prim in mesh["primitives"]:
            idx, _ = read(prim["indices"])
            attrs = {}
            for name, ai in prim["attributes"].items():
                arr, a = read(ai)
                attrs[name] = _stored(name, arr[idx.astype(np.int64)], a["componentType"]) + (a,)
            keys = np.concatenate([np.asarray(v, dtype=np.float64)
                                   for n, (v, *_) in sorted(attrs.items())], axis=1)
            # Vertices in sorted order (equal ones merged), each triangle turned to start at its
            # lowest vertex (its winding kept) and the triangles sorted: the same whatever order
            # came in.
            _, first, inverse = np.unique(keys, axis=0, return_index=True, return_inverse=True)
            tris = inverse.reshape(-1, 3)
            turn = np.argmin(tris, axis=1)
            rows = np.arange(len(tris))
            tris = np.stack([tris[rows, turn], tris[rows, (turn + 1) % 3],
                             tris[rows, (turn + 2) % 3]], axis=1)
            tris = tris[np.lexsort((tris[:, 2], tris[:, 1], tris[:, 0]))]
            new_index = tris.reshape(-1)
            for name, (v, component, extra, a) in attrs.items():
                v = np.ascontiguousarray(v[first])
                extra = dict(extra)
                if name == "POSITION":
                    extra.update({"min": v.min(axis=0).tolist(), "max": v.max(axis=0).tolist()})
                pending.append((name, v, a["type"], component, 34962, extra,
                                prim["attributes"], name))
            # The smallest index type that holds the vertices.
            top = int(new_index.max())
            dtype, component = ((np.uint8, 5121) if top < 256 else
                                (np.uint16, 5123) if top < 65536 else (np.uint32, 5125))
            pending.append(("~indices", new_index.astype(dtype), "SCALAR", component, 34963, None,
                            prim, "indices"))
    doc["extensionsUsed"] = sorted(set(doc.get("extensionsUsed", [])) | {_QUANTISED})
    doc["extensionsRequired"] = sorted(set(doc.get("extensionsRequired", [])) | {_QUANTISED})
    for _, arr, type_, component, target, extra, owner, key in sorted(
            pending, key=lambda p: p[0]):  # stable: the primitives keep their order
        owner[key] = write(arr, type_, component, target, extra)
    _add_textures(doc, os.path.dirname(os.path.abspath(path)))
    doc["accessors"], doc["bufferViews"] = accessors, views
    while len(out) % 4:
        out.append(0)
    doc["buffers"] = [{"byteLength": len(out)}]
    text = json.dumps(doc, separators=(",", ":"), sort_keys=True).encode()
    text += b" " * (-len(text) % 4)
    total = 12 + 8 + len(text) + 8 + len(out)
    with open(path, "wb") as f:
        f.write(struct.pack("<4sII", b"glTF", 2, total))
        f.write(struct.pack("<I4s", len(text), b"JSON") + text)
        f.write(struct.pack("<I4s", len(out), b"BIN\0") + bytes(out))


def _add_textures(doc, folder):
    """Gives each material with a surface its kind's base colour and normal map. The images are
    shared by every model of that surface, so they are stored once, in the models' `textures`
    folder, and each file names them (inside each file, the web download's gzip could not see
    that they are the same)."""
    images, by_kind = [], {}

    def image(data, name):
        os.makedirs(os.path.join(folder, "textures"), exist_ok=True)
        target = os.path.join(folder, "textures", name)
        if not os.path.exists(target) or open(target, "rb").read() != data:
            # Several scripts run at once: each writes whole files, none sees half of one.
            part = "%s.%d.part" % (target, os.getpid())
            with open(part, "wb") as f:
                f.write(data)
            os.replace(part, target)
        images.append({"mimeType": "image/png", "uri": "textures/" + name})
        return len(images) - 1

    for mat in doc.get("materials", []):
        kind = _surface.get(mat.get("name"))
        if kind is None:
            continue
        if kind not in by_kind:
            grey, normal = textures.make(kind)
            by_kind[kind] = (image(textures.png(grey), kind + "_base.png"),
                             image(textures.png(normal), kind + "_normal.png"))
        base, normal = by_kind[kind]
        mat.setdefault("pbrMetallicRoughness", {})["baseColorTexture"] = {"index": base}
        mat["normalTexture"] = {"index": normal}
    if images:
        doc["images"] = images
        doc["samplers"] = [{"magFilter": 9729, "minFilter": 9987, "wrapS": 10497,
                            "wrapT": 10497}]
        doc["textures"] = [{"sampler": 0, "source": i} for i in range(len(images))]


def render_preview(png, size=480):
    scene = bpy.context.scene
    objs = [o for o in scene.objects if o.type == "MESH"]
    lo = Vector((1e9, 1e9, 1e9))
    hi = -lo
    for o in objs:
        for c in o.bound_box:
            w = o.matrix_world @ Vector(c)
            lo = Vector(map(min, lo, w))
            hi = Vector(map(max, hi, w))
    centre = (lo + hi) / 2
    radius = max((hi - lo).length / 2, 0.1)
    cam_data = bpy.data.cameras.new("PreviewCam")
    cam_data.lens = 50
    cam = bpy.data.objects.new("PreviewCam", cam_data)
    scene.collection.objects.link(cam)
    # Three-quarter view from the front left, a little above.
    d = Vector((-0.55, -0.8, 0.35)).normalized()
    cam.location = centre + d * radius * 3.2
    cam.rotation_euler = (-d).to_track_quat("-Z", "Y").to_euler()
    scene.camera = cam
    scene.render.engine = "BLENDER_WORKBENCH"
    shading = scene.display.shading
    shading.light = "STUDIO"
    shading.color_type = "MATERIAL"
    shading.show_cavity = True
    shading.show_shadows = True
    shading.show_specular_highlight = True
    scene.render.resolution_x = size
    scene.render.resolution_y = size
    scene.render.film_transparent = False
    shading.background_type = "VIEWPORT"
    shading.background_color = (0.42, 0.45, 0.5)
    world = bpy.data.worlds.new("PreviewWorld")
    world.color = (0.36, 0.4, 0.46)
    scene.world = world
    scene.render.filepath = png
    bpy.ops.render.render(write_still=True)
    bpy.data.objects.remove(cam)
