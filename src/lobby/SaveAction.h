#pragma once
// One player action against the save database (a pack, a chest, a level-up, a talent): the body's
// statements run in one SaveTransaction, so after a failure or a kill at any moment the file
// holds the whole action or none of it. A save that cannot be used (DBManager::SaveProblem) is
// not touched at all. Any failure ends the action, rolls it back and is shown on the lobby's
// message line and in the log. True when the action was committed.
#include <functional>
#include <string>

class DBManager;

class SaveAction {
public:
    static bool Run(const std::string& action, const std::function<void(DBManager&)>& body);
};
