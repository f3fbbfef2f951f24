#include "engine/content/AsyncSceneLoad.h"

#include <vector>

#include "engine/content/internal/ContentBuilder.h"
#include "engine/core/Files.h"
#include "engine/core/Log.h"
#include "engine/scene/World.h"

namespace qm {

namespace {
// Progress reported while the scene waits for activation.
constexpr float kBuiltProgress = 0.9f;
}  // namespace

AsyncSceneLoad::AsyncSceneLoad(std::string sceneName, LoadSceneMode mode, std::filesystem::path file)
    : sceneName_(std::move(sceneName)),
      mode_(mode),
      file_(std::move(file)),
      builder_(std::make_unique<ContentBuilder>(ContentBuilder::Kind::Scene, sceneName_, file_.string())) {}

AsyncSceneLoad::~AsyncSceneLoad() = default;

bool AsyncSceneLoad::Built() const { return builder_->Finished(); }

void AsyncSceneLoad::Fail() {
    failed_ = true;
    done_ = true;
}

void AsyncSceneLoad::Advance() {
    if (done_ || Built()) return;
    if (!read_) {
        read_ = true;
        std::optional<std::string> text = Files::ReadText(file_);
        if (!text) {
            Log::Error("Cannot load " + file_.string() + ": the file cannot be read");
            Fail();
            return;
        }
        if (!builder_->Parse(*text)) {
            Fail();
            return;
        }
    } else if (!builder_->Step()) {
        Fail();
        return;
    }
    // Reading the file counts as one step of the work. Built reads exactly 0.9: the ratio can
    // round just below it (41 steps do), and a caller waiting for 0.9 would wait for ever.
    const float total = static_cast<float>(builder_->StepCount() + 1);
    progress_ = Built() ? kBuiltProgress : kBuiltProgress * static_cast<float>(builder_->StepsDone() + 1) / total;
}

void AsyncSceneLoad::Activate() {
    if (done_ || !Built()) return;
    World& world = World::Current();
    std::vector<std::unique_ptr<GameObject>> roots = builder_->TakeRoots();
    Scene& scene = world.CreateScene(sceneName_);
    if (mode_ == LoadSceneMode::Single) {
        std::vector<Scene*> old;
        for (const auto& s : world.scenes())
            if (!s->isPersistent() && s.get() != &scene) old.push_back(s.get());
        for (Scene* s : old) world.UnloadScene(*s);
        world.SetActiveScene(scene);
    }
    // Roots become active in file order, so a manager placed first is ready for those after it.
    for (auto& root : roots) world.AddRoot(std::move(root), scene);
    progress_ = 1.f;
    done_ = true;
}

}  // namespace qm
