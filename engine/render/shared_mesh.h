#pragma once
// Generated primitive meshes shared by every model that asks for the same shape: a box
// of one size, a cylinder or sphere of one set of measures is built and uploaded once,
// however many props, obstacles and figures stand on it. A shared mesh is every
// sharer's, so nothing may change it (a look goes on the instance: material_override
// or set_surface_material); it keeps its CPU arrays, since later merges read them.
// A shape is kept while some instance holds it.

#include <cstddef>

#include "engine/render/mesh.h"

namespace vr {

MeshPtr shared_box_mesh(vec3 size);
MeshPtr shared_cylinder_mesh(float top_radius, float bottom_radius, float height, int radial_segments = 14);
MeshPtr shared_sphere_mesh(float radius, float height, int radial_segments = 16, int rings = 10);

// Shapes some instance still holds (tests).
size_t shared_mesh_count();

}  // namespace vr
