/*
 * Refuses the action when the save is missing or unusable, and otherwise runs the body in a
 * transaction, turning a standard exception into a notice and a false result.
 */
#include "lobby/SaveAction.h"

#include <exception>

#include "data/DBManager.h"
#include "data/SaveTransaction.h"
#include "lobby/LobbyNotice.h"

bool SaveAction::Run(const std::string& action, const std::function<void(DBManager&)>& body) {
    DBManager* db = DBManager::main.Get();
    if (!db) {
        LobbyNotice::Show(action + " refused: there is no save database.", true);
        return false;
    }
    if (!db->SaveProblem().empty()) {
        LobbyNotice::Show(action + " refused: the save file cannot be used (" + db->SaveProblem() + ").", true);
        return false;
    }
    try {
        SaveTransaction transaction(*db);
        body(*db);
        // Reached only when the body returns normally; a body that returns early still commits and
        // counts as done.
        transaction.Commit();
        return true;
    } catch (const std::exception& e) {
        LobbyNotice::Show(action + " failed and nothing was changed: " + e.what(), true);
        return false;
    }
}
