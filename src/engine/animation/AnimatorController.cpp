/*
 * Turns the JSON text of an animator controller into an immutable, checked object, or logs the
 * reason and returns null. Parse reads parameters, then states, then the links between states,
 * because each stage looks up names gathered by the one before. Names become indices on the way,
 * so playback follows links by number. The checks here are what the Animator builds on: lengths
 * above 0, unique state names, events inside their clip and sorted by time.
 */
#include "engine/animation/AnimatorController.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include <nlohmann/json.hpp>

#include "engine/core/Log.h"

namespace qm {
namespace {

using nlohmann::json;

// Carries a message about bad content up to the catch in Parse, which handles it together with the
// JSON library's own exceptions.
struct Invalid : std::runtime_error {
    using std::runtime_error::runtime_error;
};

void OnlyKeys(const json& object, std::initializer_list<std::string_view> keys, const std::string& where) {
    // A misspelt optional key would otherwise be ignored and its default used without a word.
    for (auto it = object.begin(); it != object.end(); ++it)
        if (std::find(keys.begin(), keys.end(), it.key()) == keys.end())
            throw Invalid(where + " has an unknown key '" + it.key() + "'");
}

const json& Need(const json& object, const char* key, json::value_t type, const std::string& where) {
    const auto it = object.find(key);
    if (it == object.end()) throw Invalid(where + " needs '" + key + "'");
    // Asking for number_float means any number: the JSON library stores 1 as an integer and 1.5 as
    // a float, and both are accepted. Other types must match exactly.
    const bool number = type == json::value_t::number_float && it->is_number();
    if (!number && it->type() != type) throw Invalid(where + ": '" + key + "' has the wrong type");
    return *it;
}

std::string Seconds(float s) {
    // A stream prints 1.2 as "1.2", where std::to_string would give "1.200000".
    std::ostringstream out;
    out << s;
    return out.str();
}

std::string Text(const json& object, const char* key, const std::string& where) {
    return Need(object, key, json::value_t::string, where).get<std::string>();
}

}  // namespace

std::shared_ptr<const AnimatorController> AnimatorController::Parse(std::string_view name, std::string_view text) {
    auto controller = std::make_shared<AnimatorController>();
    controller->name_ = std::string(name);
    try {
        const json root = json::parse(text.begin(), text.end());
        if (!root.is_object()) throw Invalid("the file must hold a JSON object");
        OnlyKeys(root, {"defaultState", "parameters", "states"}, "the controller");

        // Parameters come before the states because a state's speedParameter is resolved to an
        // index into this list. The JSON library iterates an object by sorted key, so the indices
        // follow the alphabet, not the order in the text.
        if (const auto p = root.find("parameters"); p != root.end()) {
            if (!p->is_object()) throw Invalid("'parameters' must map names to numbers");
            for (auto it = p->begin(); it != p->end(); ++it) {
                if (!it->is_number()) throw Invalid("parameter '" + it.key() + "' must be a number");
                controller->parameters_.push_back({it.key(), it->get<float>()});
            }
        }

        const json& states = Need(root, "states", json::value_t::array, "the controller");
        if (states.empty()) throw Invalid("'states' is empty");
        std::vector<std::string> nextNames;
        for (size_t i = 0; i < states.size(); ++i) {
            const json& s = states[i];
            const std::string where = "state " + std::to_string(i);
            if (!s.is_object()) throw Invalid(where + " must be an object");
            OnlyKeys(s, {"name", "length", "loop", "speedParameter", "next", "events"}, where);
            AnimatorState state;
            state.name = Text(s, "name", where);
            const std::string named = "state '" + state.name + "'";
            // The search covers the states stored so far, so the second of two equal names is the
            // one reported.
            if (controller->FindState(state.name) >= 0) throw Invalid(named + " is defined twice");
            state.length = Need(s, "length", json::value_t::number_float, named).get<float>();
            // The Animator divides by the length, and a state of no length would use up no time in
            // a pass.
            if (!(state.length > 0.f)) throw Invalid(named + ": length must be above 0");
            if (s.contains("loop")) state.loop = Need(s, "loop", json::value_t::boolean, named).get<bool>();
            if (s.contains("speedParameter")) {
                const std::string param = Text(s, "speedParameter", named);
                state.speedParameter = controller->FindParameter(param);
                if (state.speedParameter < 0) throw Invalid(named + ": unknown speed parameter '" + param + "'");
            }
            std::string next;
            if (s.contains("next")) {
                // A looping state starts over at its end, so a following state would never be
                // reached.
                if (state.loop) throw Invalid(named + ": a looping state has no 'next'");
                next = Text(s, "next", named);
            }
            // Pushed for every state, empty when there is no 'next', so that nextNames and states_
            // share their indices.
            nextNames.push_back(next);
            if (s.contains("events")) {
                for (const json& e : Need(s, "events", json::value_t::array, named)) {
                    if (!e.is_object()) throw Invalid(named + ": every event must be an object");
                    OnlyKeys(e, {"time", "name"}, named + " event");
                    AnimationEvent event{Need(e, "time", json::value_t::number_float, named).get<float>(),
                                         Text(e, "name", named)};
                    if (event.name.empty()) throw Invalid(named + ": an event has an empty name");
                    // Both ends are allowed: in a 1.5 s clip, events at 0 and at 1.5 pass, and one
                    // at 1.6 is refused because playback never gets there.
                    if (event.time < 0.f || event.time > state.length)
                        throw Invalid(named + ": event '" + event.name + "' at " + Seconds(event.time) +
                                      " s lies outside the clip (0 to " + Seconds(state.length) + " s)");
                    state.events.push_back(std::move(event));
                }
                // Playback stops scanning at the first event that is not yet due, so the order
                // matters. The sort is stable to keep events with equal times in the order they
                // were written.
                std::stable_sort(state.events.begin(), state.events.end(),
                                 [](const AnimationEvent& a, const AnimationEvent& b) { return a.time < b.time; });
            }
            controller->states_.push_back(std::move(state));
        }
        // Links are resolved once every state is stored, since 'next' may name a state defined
        // further down, or the state itself.
        for (size_t i = 0; i < nextNames.size(); ++i) {
            if (nextNames[i].empty()) continue;
            AnimatorState& state = controller->states_[i];
            state.next = controller->FindState(nextNames[i]);
            if (state.next < 0)
                throw Invalid("state '" + state.name + "': unknown next state '" + nextNames[i] + "'");
        }
        if (root.contains("defaultState")) {
            const std::string first = Text(root, "defaultState", "the controller");
            controller->defaultState_ = controller->FindState(first);
            if (controller->defaultState_ < 0) throw Invalid("unknown default state '" + first + "'");
        }
    } catch (const std::exception& e) {
        // One error rejects the whole controller; the partly filled object is dropped and callers
        // see null.
        Log::Error("Animator controller '" + std::string(name) + "': " + e.what());
        return nullptr;
    }
    return controller;
}

// Returns -1 when there is no match, which Parse uses both to detect duplicates and to reject
// unknown names.
int AnimatorController::FindState(std::string_view name) const {
    for (size_t i = 0; i < states_.size(); ++i)
        if (states_[i].name == name) return static_cast<int>(i);
    return -1;
}

int AnimatorController::FindParameter(std::string_view name) const {
    for (size_t i = 0; i < parameters_.size(); ++i)
        if (parameters_[i].name == name) return static_cast<int>(i);
    return -1;
}

}  // namespace qm
