# A person of the city: the rig the people clips pose, in an outfit.
#   blender -b --factory-startup -P tools/art/person.py -- OUT.glb OUTFIT
# Nodes: rootBone (hips) > leftLeg > leftKnee, rightLeg > rightKnee, torso > head, leftArm >
# leftHand, rightArm > rightHand (empty anchors for what the hands hold). Material slots: skin,
# hair, top, bottom, shoes, detail; the game recolours them by name.
import os
import sys

sys.path.insert(0, os.path.dirname(__file__))
import artlib as A  # noqa: E402

OUTFITS = {
    "casual": ((0.25, 0.45, 0.7), (0.2, 0.22, 0.3), (0.9, 0.9, 0.88)),
    "police": ((0.12, 0.16, 0.32), (0.1, 0.12, 0.22), (0.9, 0.8, 0.2)),
    "medic": ((0.92, 0.94, 0.95), (0.2, 0.45, 0.5), (0.85, 0.1, 0.1)),
    "firefighter": ((0.2, 0.18, 0.12), (0.2, 0.18, 0.12), (0.95, 0.85, 0.1)),
}
THIGH, SHIN, SOLE, TORSO, NECK, HEAD = 0.43, 0.41, 0.06, 0.54, 0.08, 0.23


def build(outfit):
    top_c, bottom_c, detail_c = OUTFITS[outfit]
    skin = A.material("skin", (0.86, 0.66, 0.52), roughness=0.6)
    hair = A.material("hair", (0.2, 0.13, 0.08), roughness=0.7)
    top = A.material("top", top_c, roughness=0.8)
    bottom = A.material("bottom", bottom_c, roughness=0.8)
    shoes = A.material("shoes", (0.12, 0.1, 0.09), roughness=0.5)
    detail = A.material("detail", detail_c, roughness=0.4, emission=0.6)
    seam = A.material("seam", (0.05, 0.05, 0.05))
    hip = THIGH + SHIN + SOLE
    root = A.part("Person")
    pel = A.Shape().box((0.36, 0.18, 0.22), bottom, at=(0, 0, 0), bevel=0.06)
    pel.box((0.37, 0.04, 0.23), shoes, at=(0, 0.07, 0), bevel=0.01)  # belt
    hips = A.part("rootBone", pel, root, (0, hip, 0))
    for side, name in ((-1, "left"), (1, "right")):
        thigh = A.Shape().box((0.15, THIGH, 0.16), bottom, at=(0, -THIGH / 2, 0), bevel=0.05,
                              taper=(0.85, 0.85))
        leg = A.part(name + "Leg", thigh, hips, (side * 0.1, -0.02, 0))
        shin = A.Shape().box((0.13, SHIN, 0.14), bottom, at=(0, -SHIN / 2, 0), bevel=0.045,
                             taper=(0.85, 0.85))
        shin.box((0.13, 0.1, 0.27), shoes, at=(0, -SHIN - 0.01, 0.05), bevel=0.04)
        A.part(name + "Knee", shin, leg, (0, -THIGH, 0))
    t = A.Shape()
    t.box((0.38, TORSO, 0.22), top, at=(0, TORSO / 2, 0), bevel=0.08, taper=(0.82, 0.9))
    t.box((0.2, 0.06, 0.02), detail, at=(0, TORSO * 0.72, 0.11), bevel=0.01)
    t.cyl(0.055, NECK + 0.04, skin, at=(0, TORSO + NECK / 2, 0), segs=12, bevel=0)
    torso = A.part("torso", t, hips, (0, 0.08, 0))
    h = A.Shape()
    h.sphere(0.11, skin, at=(0, HEAD / 2, 0.005), segs=20, scale=(0.9, 1.1, 1.0))
    h.sphere(0.115, hair, at=(0, HEAD / 2 + 0.035, -0.02), segs=20, scale=(0.92, 0.85, 1.0))
    h.sphere(0.035, skin, at=(0, HEAD * 0.42, 0.11), segs=10)  # nose
    for x in (-0.04, 0.04):
        h.sphere(0.014, seam, at=(x, HEAD * 0.55, 0.1), segs=8)
    if outfit in ("police", "firefighter"):
        h.cyl(0.13, 0.08, top, at=(0, HEAD * 0.92, 0), segs=20, r2=0.12)
        h.cyl(0.16, 0.02, top, at=(0, HEAD * 0.8, 0.02), segs=20, bevel=0)
        h.box((0.06, 0.04, 0.02), detail, at=(0, HEAD * 0.95, 0.125), bevel=0.005)
    A.part("head", h, torso, (0, TORSO + NECK, 0))
    for side, name in ((-1, "left"), (1, "right")):
        a = A.Shape()
        a.sphere(0.065, top, at=(0, 0, 0), segs=12)
        a.box((0.1, 0.3, 0.11), top, at=(0, -0.15, 0), bevel=0.04)
        a.box((0.085, 0.28, 0.09), skin, at=(0, -0.44, 0), bevel=0.035, taper=(0.85, 0.85))
        a.sphere(0.05, skin, at=(0, -0.6, 0), segs=10, scale=(0.9, 1.1, 1.0))
        arm = A.part(name + "Arm", a, torso, (side * (0.19 + 0.055), TORSO - 0.06, 0))
        A.part(name + "Hand", None, arm, (0, -0.6, 0.02))
    return root


A.make(build)
