#pragma once
// The web build's way to Recast & Detour: npm's @recast-navigation/core, reached through the
// functions of web/src/library-mechcity.js. Handles name objects kept on the JavaScript side;
// pointers are into this program's memory and are only read or written during the call.
#include <cstdint>

extern "C" {
int mc_nav_attached();
int mc_nav_detour_version();

int mc_nav_build_begin(const float* vertices, int vertexCount, const float* settings,
                       int settingCount);
// The tile's Detour data size (0: no floor), or -1 with the reason in mc_nav_build_error.
int mc_nav_build_tile(int build, int tx, int tz, const float* bounds, const int* tris, int triCount,
                      const float* solids, int solidCount, int maxPolys);
void mc_nav_build_take(int build, unsigned char* out);
int mc_nav_build_error(int build, char* out, int capacity);
void mc_nav_build_end(int build);

int mc_nav_mesh_create(const float* origin, float tileWidth, int maxTiles, int maxPolys);
int mc_nav_mesh_add_tile(int mesh, const unsigned char* data, int size);
int mc_nav_mesh_finish(int mesh, int maxAgents, float maxAgentRadius);
void mc_nav_mesh_destroy(int mesh);

std::uint32_t mc_nav_nearest(int mesh, const float* p, const float* halfExtents, float* out);
// The polygons walked (-1 on failure); out: t, hit normal; lastRef: the last polygon walked.
int mc_nav_raycast(int mesh, std::uint32_t startRef, const float* start, const float* end,
                   float* out, std::uint32_t* lastRef);
float mc_nav_poly_height(int mesh, std::uint32_t ref, const float* p);
void mc_nav_closest_on_poly(int mesh, std::uint32_t ref, const float* p, float* out);
// 0 no path, 1 complete, 2 partial; the corners in out, their number in count.
int mc_nav_path(int mesh, const float* start, const float* end, const float* startExtents,
                const float* endExtents, float* out, int maxCorners, int* count);
void mc_nav_surface(int mesh, int* counts);
void mc_nav_surface_take(int mesh, float* triangles, float* lines);

int mc_nav_agent_add(int mesh, const float* pos, const float* params);
void mc_nav_agent_remove(int mesh, int index);
void mc_nav_agent_update_params(int mesh, int index, const float* params);
int mc_nav_agent_request_move(int mesh, int index, std::uint32_t ref, const float* pos);
void mc_nav_agent_reset_move(int mesh, int index);
void mc_nav_agent_slide_to(int mesh, int index, const float* pos);
void mc_nav_crowd_update(int mesh, float dt);
void mc_nav_agent_read(int mesh, int index, float* out);
}

namespace mc::detail {

// What mc_nav_agent_read writes, in order.
struct JsAgentState {
  float npos[3];
  float vel[3];
  float dvel[3];
  float targetState;
  float unused;  // the module does not say whether the path is partial
  float cornerCount;
  float firstCorner[3];
  float lastCornerFlags;
  float cornerDistance;
  float targetPos[3];
  float state;
};
static_assert(sizeof(JsAgentState) == 21 * sizeof(float));

// Detour's values the web backend needs (DetourCrowd.h, DetourNavMeshQuery.h).
inline constexpr int kTargetNone = 0, kTargetFailed = 1, kTargetValid = 2, kTargetRequesting = 3,
                     kTargetWaitingForQueue = 4, kTargetWaitingForPath = 5;
inline constexpr int kStraightPathEnd = 0x02;
inline constexpr int kCrowdAnticipateTurns = 1, kCrowdObstacleAvoidance = 2, kCrowdSeparation = 4,
                     kCrowdOptimizeVis = 8, kCrowdOptimizeTopo = 16;

}  // namespace mc::detail
