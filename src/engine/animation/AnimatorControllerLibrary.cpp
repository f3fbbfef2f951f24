/*
 * Hands out animator controllers from one map shared by the whole process and keyed by name. Get
 * looks in the map first; on a miss it finds the content file, reads its text and parses it.
 * Register parses text it is given and touches no file.
 */
#include "engine/animation/AnimatorControllerLibrary.h"

#include <map>

#include "engine/core/Files.h"
#include "engine/core/Log.h"

namespace qm {
namespace {

std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>>& Cache() {
    static std::map<std::string, std::shared_ptr<const AnimatorController>, std::less<>> cache;
    return cache;
}

std::shared_ptr<const AnimatorController> Load(std::string_view name) {
    const std::string relative = "animation/" + std::string(name) + ".json";
    const auto file = Files::FindContent(relative);
    if (!file) {
        Log::Error("Animator controller '" + std::string(name) + "': no content file " + relative);
        return nullptr;
    }
    const auto text = Files::ReadText(*file);
    if (!text) {
        Log::Error("Animator controller '" + std::string(name) + "': cannot read " + file->string());
        return nullptr;
    }
    return AnimatorController::Parse(name, *text);
}

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorControllerLibrary::Get(std::string_view name) {
    auto& cache = Cache();
    if (const auto it = cache.find(name); it != cache.end()) return it->second;
    auto controller = Load(name);
    // A null result is stored too, so a failed name costs no second file search until Clear or a
    // successful Register.
    cache.emplace(std::string(name), controller);
    return controller;
}

bool AnimatorControllerLibrary::Register(std::string_view name, std::string_view json) {
    auto controller = AnimatorController::Parse(name, json);
    if (!controller) return false;
    // Assignment replaces an entry already there, a stored null included, where emplace would keep
    // the old one.
    Cache()[std::string(name)] = std::move(controller);
    return true;
}

void AnimatorControllerLibrary::Clear() { Cache().clear(); }

}  // namespace qm
