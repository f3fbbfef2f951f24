#pragma once
// Where the table loader sends what it finds. The game stops at the first error, as the tables
// must hold none; the content checker collects every problem so a designer sees them all at once.
#include <vector>

#include "data/SpecProblem.h"

class SpecReport {
public:
    enum class Mode {
        StopAtError,  // warnings go to the log; an error throws SpecLoadError
        CollectAll,   // everything is recorded and reading goes on
    };
    explicit SpecReport(Mode mode) : mode_(mode) {}

    void Warning(SpecProblem problem);
    void Error(SpecProblem problem);

    bool collecting() const { return mode_ == Mode::CollectAll; }
    const std::vector<SpecProblem>& Problems() const { return problems_; }

private:
    Mode mode_;
    std::vector<SpecProblem> problems_;
};
