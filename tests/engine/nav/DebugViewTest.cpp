// The debug view: its key shows the floor and the agents' paths, and hides them again.
#include "engine/nav/NavMeshDebugView.h"

#include "engine/render/MeshRenderer.h"
#include "tests/engine/nav/NavFixture.h"

namespace mc::test {
namespace {

class NavDebugViewTest : public NavTest {
 protected:
  NavDebugViewTest() {
    Building();
    Bake();
    view = GameObject::Create("NavMeshDebug")->AddComponent<NavMeshDebugView>();
  }
  void Tap(Key key) {
    Input::SetKey(key, true);
    tw.Frame();
    Input::SetKey(key, false);
    tw.Frame();
  }
  // Triangles drawn by the view's part `name`, or -1 when it is not shown.
  int Drawn(const char* name) const {
    Transform* part = view->transform().Find(name);
    if (!part || !part->gameObject()->activeInHierarchy()) return -1;
    auto* r = part->gameObject()->GetComponent<MeshRenderer>();
    return r && r->mesh ? static_cast<int>(r->mesh->indices.size() / 3) : 0;
  }
  NavMeshDebugView* view = nullptr;
};

TEST_F(NavDebugViewTest, ItsKeyShowsTheFloorAndPathsAndHidesThem) {
  NavMeshAgent* a = Agent("Walker", {-15, 0, 0});
  a->SetDestination({15, 0, 0});
  tw.Frames(3);
  // Nothing until the key is pressed; another key does nothing.
  EXPECT_EQ(Drawn("NavMeshSurface"), -1);
  Tap(Key::F7);
  EXPECT_EQ(Drawn("NavMeshSurface"), -1);

  Tap(Key::F8);
  EXPECT_TRUE(view->visible());
  std::vector<Vector3> triangles, outline;
  nav.Surface(triangles, outline);
  ASSERT_FALSE(triangles.empty());
  EXPECT_EQ(Drawn("NavMeshSurface"), static_cast<int>(triangles.size() / 3) * 2);  // two-sided
  EXPECT_GT(Drawn("NavMeshEdges"), 0);
  EXPECT_GT(Drawn("NavMeshPaths"), 0);
  // No path, no line.
  a->ResetPath();
  tw.Seconds(0.2);
  EXPECT_EQ(Drawn("NavMeshPaths"), 0);

  Tap(Key::F8);
  EXPECT_FALSE(view->visible());
  EXPECT_EQ(Drawn("NavMeshSurface"), -1);
  EXPECT_EQ(Drawn("NavMeshPaths"), -1);
}

TEST_F(NavDebugViewTest, ANewMeshIsRedrawn) {
  view->SetVisible(true);
  tw.Frame();
  const int before = Drawn("NavMeshSurface");
  Box("Wall", {-10, 1, 0}, {1, 2, 16});
  Bake();
  tw.Frame();
  EXPECT_NE(Drawn("NavMeshSurface"), before);
}

}  // namespace
}  // namespace mc::test
