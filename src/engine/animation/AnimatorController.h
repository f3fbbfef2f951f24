#pragma once
// An animator controller: named states and float parameters with their defaults. Controllers are
// content, one JSON file per controller under content/animation/ (see README.md there), shared
// read-only by every animator that uses them.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/AnimatorState.h"

namespace qm {

struct AnimatorParameter {
    std::string name;
    float defaultValue = 0.f;
};

class AnimatorController {
public:
    // Builds a controller from JSON text; on any problem logs an error naming the controller and
    // what is wrong, and returns null.
    static std::shared_ptr<const AnimatorController> Parse(std::string_view name, std::string_view json);

    const std::string& name() const { return name_; }
    const std::vector<AnimatorState>& states() const { return states_; }
    const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
    int defaultState() const { return defaultState_; }

    int FindState(std::string_view name) const;      // -1 when absent
    int FindParameter(std::string_view name) const;  // -1 when absent

private:
    std::string name_;
    std::vector<AnimatorState> states_;
    std::vector<AnimatorParameter> parameters_;
    int defaultState_ = 0;
};

}  // namespace qm
