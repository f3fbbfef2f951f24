#pragma once
// A problem found while reading a content file. Thrown inside the loader only: the loader catches
// it, logs it once with the file's name and drops everything it built.
#include <string>

namespace qm {

struct ContentError {
    std::string object;   // path of the object from the file's root ("Hero/Model")
    std::string field;    // "Actor._prefabInfos[2]._prefab", "position", ...
    std::string message;  // what is wrong
};

}  // namespace qm
