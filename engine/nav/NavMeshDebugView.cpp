/*
 * Shows what the navigation system currently holds by turning it into plain meshes on up to three
 * child objects. The toggle key flips visibility through SetVisible, which either hides the parts
 * or rebuilds them at once. While shown, LateUpdate compares the system's mesh version with the
 * one last drawn and renews the floor when they differ, and renews the paths on a timer. Each
 * rebuild fills a fresh mesh and hands it to the part's renderer, so nothing is patched in place.
 */
#include "engine/nav/NavMeshDebugView.h"

#include <memory>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSystem.h"
#include "engine/render/MeshRenderer.h"

namespace mc {

namespace {

// Lifted off the floor so that they are not hidden in it.
constexpr float kSheetLift = 0.06f;
constexpr float kEdgeLift = 0.1f;
constexpr float kPathLift = 0.25f;
constexpr double kPathRefresh = 0.1;

const Color kSheet{0.1f, 0.9f, 0.55f, 0.45f};
const Color kEdge{0.02f, 0.3f, 0.2f, 1.f};
const Color kPath{1.f, 0.55f, 0.1f, 1.f};

// Both windings, so the sheet shows from above and below.
void AddTwoSided(Mesh& m, const Vector3& a, const Vector3& b, const Vector3& c) {
  // The indices count from here because the mesh may already hold other triangles; both windings
  // share the same three vertices.
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  for (const Vector3& p : {a, b, c}) m.vertices.push_back({p, math::Up});
  m.indices.insert(m.indices.end(), {base, base + 1, base + 2, base, base + 2, base + 1});
}

// A flat strip from a to b, `width` wide.
void AddRibbon(Mesh& m, Vector3 a, Vector3 b, float width, float lift) {
  // Measured in the floor plane, so a segment that goes straight up or down has no length here and
  // is left out; normalizing it would divide by zero.
  Vector3 along{b.x - a.x, 0.f, b.z - a.z};
  if (glm::length(along) < 1e-4f) return;
  along = glm::normalize(along);
  // The along direction turned a quarter in the plane. For a segment along +x and a width of 0.25
  // this is (0, 0, 0.125), half the width to each side.
  const Vector3 side = Vector3{-along.z, 0.f, along.x} * (width * 0.5f);
  a.y += lift;
  b.y += lift;
  AddTwoSided(m, a - side, a + side, b + side);
  AddTwoSided(m, a - side, b + side, b - side);
}

Mesh::Ptr Finish(std::shared_ptr<Mesh> m) {
  m->RecalculateBounds();
  return m;
}

// Expects a part that came from Part(), since the renderer is used without a null check. It also
// switches the part on again after SetVisible(false) hid it.
void Show(GameObject* part, Mesh::Ptr mesh, const Color& color) {
  auto* r = part->GetComponent<MeshRenderer>();
  r->mesh = std::move(mesh);
  r->material = Material{color, 0.f, true};
  part->SetActive(true);
}

}  // namespace

// Creates the child on first use and again if its reference has become empty; otherwise the same
// object is reused for every rebuild.
GameObject* NavMeshDebugView::Part(Ref<GameObject>& slot, const char* name) {
  if (!slot) {
    GameObject* go = GameObject::Create(name, &transform());
    auto* r = go->AddComponent<MeshRenderer>();
    r->castShadows = false;
    slot = go;
  }
  return slot.get();
}

void NavMeshDebugView::SetVisible(bool visible) {
  visible_ = visible;
  if (!visible) {
    for (Ref<GameObject>* part : {&surface_, &outline_, &paths_}) mc::SetActive(*part, false);
    return;
  }
  RebuildSurface();
  RebuildPaths();
}

// Also clears visible_, so enabling the component again shows nothing until it is asked to.
void NavMeshDebugView::OnDisable() {
  SetVisible(false);
}

void NavMeshDebugView::Update() {
  if (Input::GetKeyDown(toggleKey)) SetVisible(!visible_);
}

void NavMeshDebugView::LateUpdate() {
  if (!visible_) return;
  NavMeshSystem* nav = NavMeshSystem::Find();
  if (nav && nav->meshVersion() != shownVersion_) RebuildSurface();
  if (Time::unscaledTime >= nextPaths_) RebuildPaths();
}

void NavMeshDebugView::RebuildSurface() {
  NavMeshSystem* nav = NavMeshSystem::Find();
  std::vector<Vector3> triangles, outline;
  if (nav) {
    // The version is noted together with the fetch, so LateUpdate stays quiet until the mesh
    // changes again. Without a system the lists stay empty and empty meshes replace the old
    // drawing.
    nav->Surface(triangles, outline);
    shownVersion_ = nav->meshVersion();
  }
  auto sheet = std::make_shared<Mesh>();
  for (std::size_t i = 0; i + 2 < triangles.size(); i += 3)
    AddTwoSided(*sheet, triangles[i] + Vector3{0, kSheetLift, 0},
                triangles[i + 1] + Vector3{0, kSheetLift, 0},
                triangles[i + 2] + Vector3{0, kSheetLift, 0});
  auto edges = std::make_shared<Mesh>();
  for (std::size_t i = 0; i + 1 < outline.size(); i += 2)
    AddRibbon(*edges, outline[i], outline[i + 1], 0.25f, kEdgeLift);

  Show(Part(surface_, "NavMeshSurface"), Finish(sheet), kSheet);
  Show(Part(outline_, "NavMeshEdges"), Finish(edges), kEdge);
}

void NavMeshDebugView::RebuildPaths() {
  // Counted from now and not from the last due time, so a long frame is followed by one rebuild
  // and not by several to catch up.
  nextPaths_ = Time::unscaledTime + kPathRefresh;
  auto lines = std::make_shared<Mesh>();
  if (NavMeshSystem* nav = NavMeshSystem::Find())
    for (NavMeshAgent* agent : nav->agents()) {
      const std::vector<Vector3> corners = agent->PathCorners();
      // A single corner gives no line but still gets the cross below.
      for (std::size_t i = 1; i < corners.size(); ++i)
        AddRibbon(*lines, corners[i - 1], corners[i], 0.35f, kPathLift);
      if (corners.empty()) continue;
      // A cross where the path ends.
      const Vector3 end = corners.back();
      AddRibbon(*lines, end - Vector3{0.6f, 0, 0.6f}, end + Vector3{0.6f, 0, 0.6f}, 0.2f,
                kPathLift);
      AddRibbon(*lines, end - Vector3{0.6f, 0, -0.6f}, end + Vector3{0.6f, 0, -0.6f}, 0.2f,
                kPathLift);
    }
  Show(Part(paths_, "NavMeshPaths"), Finish(lines), kPath);
}

}  // namespace mc
