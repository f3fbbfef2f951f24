/*
 * Holds a mesh's vertex and index buffers on the GPU and draws many instances of it in one call.
 * Sync creates the GL objects on first use and uploads the mesh when its version has changed; it
 * comes before Draw, which refills the instance buffer each time.
 */
#include "frontend/gl/GpuMesh.h"

#include <epoxy/gl.h>

#include <cstddef>

#include "engine/render/Mesh.h"

namespace qm {

GpuMesh::~GpuMesh() {
    if (!vao_) return;
    glDeleteVertexArrays(1, &vao_);
    const GLuint buffers[] = {vbo_, ebo_, instanceVbo_};
    glDeleteBuffers(3, buffers);
}

// Each attribute pointer remembers the array buffer bound at that moment, so vbo_ must be bound
// for locations 0 and 1 and instanceVbo_ for 2 to 7.
void GpuMesh::Create() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ebo_);
    glGenBuffers(1, &instanceVbo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, sizeof(MeshVertex), reinterpret_cast<void*>(offsetof(MeshVertex, normal)));
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ebo_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    for (int i = 0; i < 6; ++i) {  // four model columns, colour, params
        const GLuint loc = 2 + static_cast<GLuint>(i);
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, sizeof(MeshInstance), reinterpret_cast<void*>(sizeof(Vec4) * i));
        // Divisor 1 advances these attributes once per instance instead of once per vertex.
        glVertexAttribDivisor(loc, 1);
    }
    glBindVertexArray(0);
}

void GpuMesh::Sync(const Mesh& mesh) {
    if (!vao_) Create();
    // Edits to a mesh reach the GPU only if its version changes too.
    if (version_ == mesh.version()) return;
    version_ = mesh.version();
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.vertices.size() * sizeof(MeshVertex)), mesh.vertices.data(), GL_STATIC_DRAW);
    // The index buffer needs no binding of its own, because the vertex array stores it.
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(mesh.indices.size() * sizeof(uint32_t)), mesh.indices.data(), GL_STATIC_DRAW);
    indexCount_ = static_cast<int>(mesh.indices.size());
    glBindVertexArray(0);
}

void GpuMesh::Draw(const MeshInstance* instances, int count) {
    if (count <= 0 || indexCount_ == 0) return;
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instanceVbo_);
    const size_t bytes = sizeof(MeshInstance) * static_cast<size_t>(count);
    // Orphan and refill: the driver hands a fresh store instead of waiting on the last frame.
    if (bytes > instanceCapacity_) instanceCapacity_ = bytes * 2;
    // Capacity doubles the need when it grows: a first draw of 10 instances reserves room for 20,
    // and later draws up to 20 keep that size.
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(instanceCapacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), instances);
    glDrawElementsInstanced(GL_TRIANGLES, indexCount_, GL_UNSIGNED_INT, nullptr, count);
    glBindVertexArray(0);
}

}  // namespace qm
