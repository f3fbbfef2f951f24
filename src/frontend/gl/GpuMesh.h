#pragma once
// A mesh on the GPU with its own instance buffer, drawn instanced: one draw call for every copy
// of a shape in a frame. Re-uploads the triangles when the mesh's version changes.
#include <cstdint>
#include <vector>

#include "frontend/gl/MeshInstance.h"

namespace qm {

class Mesh;

class GpuMesh {
public:
    GpuMesh() = default;
    ~GpuMesh();
    GpuMesh(const GpuMesh&) = delete;
    GpuMesh& operator=(const GpuMesh&) = delete;

    void Sync(const Mesh& mesh);  // uploads if new or changed
    void Draw(const MeshInstance* instances, int count);
    int triangleCount() const { return indexCount_ / 3; }

private:
    void Create();
    unsigned vao_ = 0, vbo_ = 0, ebo_ = 0, instanceVbo_ = 0;
    int indexCount_ = 0;
    uint32_t version_ = 0;
    size_t instanceCapacity_ = 0;
};

}  // namespace qm
