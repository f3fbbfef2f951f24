/*
 * Routes problems by mode: when stopping at errors, warnings are logged and errors thrown;
 * otherwise both are stored in the order they arrive.
 */
#include "data/SpecReport.h"

#include "data/SpecLoadError.h"
#include "engine/core/Log.h"

void SpecReport::Warning(SpecProblem problem) {
    if (mode_ == Mode::StopAtError) {
        qm::Log::Warning(problem.Describe());
        return;
    }
    problems_.push_back(std::move(problem));
}

void SpecReport::Error(SpecProblem problem) {
    if (mode_ == Mode::StopAtError) throw SpecLoadError(std::move(problem));
    problems_.push_back(std::move(problem));
}
