/*
 * Keeps a flat sprite listed for drawing while enabled, and looks its name up again at each
 * shape() call, so a changed name shows at the next one.
 */
#include "engine/render/SpriteRenderer.h"

#include <array>

#include "engine/scene/ComponentRegistry.h"
#include "engine/scene/FieldVisitor.h"
#include "engine/core/Log.h"
#include "engine/render/RenderSystem.h"

namespace qm {

QM_REGISTER_COMPONENT(SpriteRenderer);

void SpriteRenderer::visit(FieldVisitor& v) {
    v.Field("sprite", sprite);
    v.Field("width", size.x);
    v.Field("length", size.y);
    v.Field("color", color);
    v.Enum("pivot", pivot, {"Center", "NearEdge"});
}

void SpriteRenderer::OnEnable() { RenderSystem::Enlist(this); }

void SpriteRenderer::OnDisable() { RenderSystem::Delist(this); }

SpriteShape SpriteRenderer::shape() const {
    // The index is cast to SpriteShape, so the names must keep the enum's order: "Strip" is at 3,
    // as in the enum. Case counts.
    static constexpr std::array<const char*, 5> names = {"Disc", "Ring", "Square", "Strip", "Arrow"};
    for (size_t i = 0; i < names.size(); ++i)
        if (sprite == names[i]) return static_cast<SpriteShape>(i);
    if (!warned_) {
        // Stays set, so a second wrong name on this renderer is not logged.
        warned_ = true;
        Log::Warning("SpriteRenderer on '" + gameObject().name + "': unknown sprite '" + sprite +
                     "', drawing a square (known: Disc, Ring, Square, Strip, Arrow)");
    }
    return SpriteShape::Square;
}

}  // namespace qm
