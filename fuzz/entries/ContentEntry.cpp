/*
 * Tries the same bytes as a template and then as a scene, neither result depending on the other,
 * and returns both in a ContentOutcome.
 */
#include "entries/ContentEntry.h"

#include <string_view>

#include "engine/content/ContentLoader.h"
#include "engine/content/internal/ContentBuilder.h"
#include "engine/scene/World.h"

namespace qm::fuzz {

ContentOutcome FeedContent(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    ContentOutcome out;
    World world;
    out.templateBuilt = ContentLoader::ReadTemplate("Fuzzed", text, "fuzzed template") != nullptr;
    ContentBuilder scene(ContentBuilder::Kind::Scene, "Fuzzed", "fuzzed scene");
    out.sceneBuilt = scene.Build(text);
    // A failed build leaves the count at 0.
    if (out.sceneBuilt) out.sceneRoots = scene.TakeRoots().size();
    return out;
}

}  // namespace qm::fuzz
