#pragma once
// A spec table that breaks the format in a way that stops loading: a number cell that does not
// convert, or an Index that occurs twice.
#include <stdexcept>

#include "data/SpecProblem.h"

class SpecLoadError : public std::runtime_error {
public:
    explicit SpecLoadError(SpecProblem problem)
        : std::runtime_error(problem.Describe()), problem_(std::move(problem)) {}
    const SpecProblem& problem() const { return problem_; }

private:
    SpecProblem problem_;
};
