#pragma once
// Feeds bytes to the content loader, in a fresh world each time: once as a template's text
// (ContentLoader::ReadTemplate) and once as a scene's (the builder a scene load runs, which is
// what SceneManager hands a scene file's text to). The scene's roots are built and dropped, not
// put in a scene, so no game hook runs; templates the text names load from the content folder.
#include <cstddef>
#include <cstdint>

namespace qm::fuzz {

struct ContentOutcome {
    bool templateBuilt = false;
    bool sceneBuilt = false;
    size_t sceneRoots = 0;
};

ContentOutcome FeedContent(const uint8_t* data, size_t size);

}  // namespace qm::fuzz
