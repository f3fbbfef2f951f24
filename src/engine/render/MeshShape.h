#pragma once
// The procedural shapes every drawable is made of, with their unit sizes:
//   Box 1x1x1, Sphere diameter 1, Capsule and Cylinder diameter 1 and height 2, Cone base diameter
//   1 and height 1 (base at y = -0.5), Plane 1x1 lying in x-z facing +y, Crystal a faceted
//   double point 1 wide and 2 tall. All are centred on the origin.
#include <initializer_list>

#include "engine/render/Mesh.h"

namespace qm {

enum class MeshShape { Box, Sphere, Capsule, Cylinder, Cone, Plane, Crystal };
inline constexpr int kMeshShapeCount = 7;
inline constexpr std::initializer_list<const char*> kMeshShapeNames = {"Box",  "Sphere", "Capsule", "Cylinder",
                                                                       "Cone", "Plane",  "Crystal"};

// Crowd detail has a fraction of the triangles, for the parts of bodies, which are many and small
// on screen; full detail serves scenery and snapshots. Speck detail rounds capsule ends with one
// band instead of two, for parts only a few pixels across, where the two look alike.
enum class MeshDetail { Full, Crowd, Speck };
inline constexpr int kMeshDetailCount = 3;

// Built once on first use.
const Mesh& PrimitiveMesh(MeshShape shape, MeshDetail detail = MeshDetail::Full);

}  // namespace qm
