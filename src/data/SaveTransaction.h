#pragma once
// Groups the statements of one player action (a level-up, a chest, a pack, a talent draw) into a
// single transaction, so an error halfway leaves none of them written instead of some:
//
//   SaveTransaction action(*DBManager::main);
//   db.DataBaseIntReadUpdate("character_piece", column, -5 * level);
//   db.DataBaseIntReadUpdate("character", column, 1);
//   db.DataBaseIntReadUpdate("currency", "currency_gold", -price);
//   action.Commit();
//
// While it lives, every operation of that DBManager runs on its one connection; leaving the scope
// without Commit (an error ended the action) rolls everything back. A transaction opened while
// another is running joins it, and only the outer one commits. Outside a transaction each
// operation opens and closes its own connection, as always.
#include <memory>

class DBManager;
class SqliteConnection;

class SaveTransaction {
public:
    explicit SaveTransaction(DBManager& db);
    ~SaveTransaction();
    SaveTransaction(const SaveTransaction&) = delete;
    SaveTransaction& operator=(const SaveTransaction&) = delete;

    void Commit();

private:
    DBManager& db_;
    std::unique_ptr<SqliteConnection> connection_;  // null when joining an outer transaction
    bool committed_ = false;
};
