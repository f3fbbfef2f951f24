/*
 * Draws an array of flat quads with one instanced call, placing each by its centre and two axis
 * vectors and filling it by a formula in the fragment shader. Init builds the programs, the shared
 * corner buffer and the attribute layout, and has to succeed before Draw. Draw picks a program,
 * uploads the instances and issues the call; the vertex array made in Init ties both buffers
 * together.
 */
#include "frontend/gl/QuadBatch.h"

#include <epoxy/gl.h>
#include <glm/gtc/type_ptr.hpp>

#include <string>

namespace qm {
namespace {

// The shape number travels as a float in iCentre.w, and adding 0.5 before the int cast rounds it
// to the nearest index. Locations 1 to 4 have to match the loop in Init.
const char* kVertex = R"(#version 330 core
layout(location = 0) in vec2 aCorner;
layout(location = 1) in vec4 iCentre;
layout(location = 2) in vec4 iAxisU;
layout(location = 3) in vec4 iAxisV;
layout(location = 4) in vec4 iColor;
uniform mat4 uViewProj;
out vec2 vUv;
out vec4 vColor;
flat out int vShape;
void main() {
    vec3 p = iCentre.xyz + iAxisU.xyz * aCorner.x + iAxisV.xyz * aCorner.y;
    gl_Position = uViewProj * vec4(p, 1.0);
    vUv = aCorner;
    vColor = iColor;
    vShape = int(iCentre.w + 0.5);
}
)";

// uv runs -0.5..0.5 across the quad; v is along the length. One alpha expression per shape, in
// QuadShape order.
constexpr std::array<const char*, kQuadShapeCount> kShapeAlpha = {
    "a = 1.0 - smoothstep(0.46, 0.5, r);",
    "a = smoothstep(0.34, 0.38, r) * (1.0 - smoothstep(0.46, 0.5, r));",
    "a = max(e.x, e.y) > 0.44 ? 1.0 : 0.45;",
    "a = (1.0 - smoothstep(0.3, 0.5, e.x)) * (0.55 + 0.45 * step(0.44, e.y));",
    "float chevron = abs(abs(vUv.x) * 1.2 - (vUv.y + 0.2));"
    " a = (1.0 - smoothstep(0.1, 0.14, chevron)) * step(abs(vUv.x), 0.45);",
    "float s = 1.0 - smoothstep(0.0, 0.5, r); a = s * s;",
    "a = 1.0 - smoothstep(0.15, 0.5, r);",
};

// `shape` < 0 picks per quad. The software rasteriser runs every side of a branch for every
// pixel, so a batch of one shape gets a program with only that shape's expression.
std::string FragmentSource(int shape) {
    std::string body;
    if (shape >= 0) {
        body = kShapeAlpha[static_cast<size_t>(shape)];
    } else {
        // Builds a chain of the form if (vShape == 0) {...} else if (vShape == 1) {...}. A quad
        // whose number matches no entry keeps `a` at 0.0 and is discarded.
        for (size_t i = 0; i < kShapeAlpha.size(); ++i)
            body += (i ? " else if (vShape == " : "if (vShape == ") + std::to_string(i) + ") { " + kShapeAlpha[i] + " }\n";
    }
    return std::string(R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
flat in int vShape;
out vec4 fragColor;
void main() {
    float r = length(vUv);
    float a = 0.0;
    vec2 e = abs(vUv);
)") + body + R"(
    if (a <= 0.003) discard;
    fragColor = vec4(vColor.rgb, vColor.a * a);
}
)";
}

}  // namespace

QuadBatch::~QuadBatch() {
    if (!vao_) return;
    glDeleteVertexArrays(1, &vao_);
    const GLuint buffers[] = {corners_, instances_};
    glDeleteBuffers(2, buffers);
}

bool QuadBatch::Init() {
    for (size_t i = 0; i < programs_.size(); ++i) {
        // Slot 0 gets shape -1, the per-quad program, and slot n + 1 gets shape n; Draw indexes
        // with the same offset.
        const int shape = static_cast<int>(i) - 1;
        if (!programs_[i].shader.Build("quads", kVertex, FragmentSource(shape).c_str())) return false;
        programs_[i].viewProjection = programs_[i].shader.Uniform("uViewProj");
    }
    const float corners[] = {-0.5f, -0.5f, 0.5f, -0.5f, 0.5f, 0.5f, -0.5f, -0.5f, 0.5f, 0.5f, -0.5f, 0.5f};
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &corners_);
    glGenBuffers(1, &instances_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, corners_);
    glBufferData(GL_ARRAY_BUFFER, sizeof corners, corners, GL_STATIC_DRAW);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 0, nullptr);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    // QuadInstance is read as four consecutive Vec4s, with the pad fields keeping them at offsets
    // 0, 16, 32 and 48. Divisor 1 advances them once per quad instead of once per corner.
    for (int i = 0; i < 4; ++i) {
        const GLuint loc = 1 + static_cast<GLuint>(i);
        glEnableVertexAttribArray(loc);
        glVertexAttribPointer(loc, 4, GL_FLOAT, GL_FALSE, sizeof(QuadInstance), reinterpret_cast<void*>(sizeof(Vec4) * i));
        glVertexAttribDivisor(loc, 1);
    }
    glBindVertexArray(0);
    return true;
}

void QuadBatch::Draw(const Mat4& viewProjection, const QuadInstance* quads, int count, std::optional<QuadShape> only) {
    if (count <= 0) return;
    const Program& program = programs_[only ? static_cast<size_t>(*only) + 1 : 0];
    program.shader.Use();
    glUniformMatrix4fv(program.viewProjection, 1, GL_FALSE, glm::value_ptr(viewProjection));
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, instances_);
    const size_t bytes = sizeof(QuadInstance) * static_cast<size_t>(count);
    // Grows to twice the need: 10 quads of 64 bytes take 640, so the capacity becomes 1280 and
    // stays there until a batch passes 20 quads. Passing null data at each draw asks for fresh
    // storage, so the upload need not wait for an earlier draw still reading the old one.
    if (bytes > capacity_) capacity_ = bytes * 2;
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(capacity_), nullptr, GL_STREAM_DRAW);
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), quads);
    glDrawArraysInstanced(GL_TRIANGLES, 0, 6, count);
    glBindVertexArray(0);
}

}  // namespace qm
