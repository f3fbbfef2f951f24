#pragma once
// A scene load in progress. The loader builds the scene's objects over several frames, outside
// every scene; `progress` rises to 0.9 and stays there until `allowSceneActivation` is true. The
// scene then takes effect at the end of a frame, `progress` reads 1 and `isDone` true.
// A load that fails (unknown scene, bad file) logs its error and is done at once, with
// `failed()` true; the current scene stays.
#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/content/LoadSceneMode.h"

namespace qm {

class ContentBuilder;

class AsyncSceneLoad {
public:
    AsyncSceneLoad(std::string sceneName, LoadSceneMode mode, std::filesystem::path file);
    ~AsyncSceneLoad();
    AsyncSceneLoad(const AsyncSceneLoad&) = delete;
    AsyncSceneLoad& operator=(const AsyncSceneLoad&) = delete;

    bool allowSceneActivation = true;
    float progress() const { return progress_; }
    bool isDone() const { return done_; }
    bool failed() const { return failed_; }
    const std::string& sceneName() const { return sceneName_; }

private:
    friend class SceneManager;
    friend class SceneLoadQueue;

    // One step of building; the first reads and parses the file.
    void Advance();
    bool Built() const;
    // Puts the built objects into their scene (the caller picks the moment: the end of a frame).
    void Activate();
    void Fail();

    std::string sceneName_;
    LoadSceneMode mode_;
    std::filesystem::path file_;
    std::unique_ptr<ContentBuilder> builder_;  // apart, so the JSON library stays inside content
    float progress_ = 0.f;
    bool read_ = false;
    bool done_ = false;
    bool failed_ = false;
    // Kept by the queue for its report at activation.
    int buildFrames_ = 0;
    std::chrono::nanoseconds buildTime_{0};
};

}  // namespace qm
