#include "data/SaveTransaction.h"

#include "data/DBManager.h"
#include "data/SqliteConnection.h"

SaveTransaction::SaveTransaction(DBManager& db) : db_(db) {
    if (db_.transaction_) return;
    connection_ = std::make_unique<SqliteConnection>(DBManager::GetDBFilePath());
    // IMMEDIATE takes the write lock now, so the action cannot fail halfway for want of it.
    connection_->Execute("BEGIN IMMEDIATE");
    db_.transaction_ = connection_.get();
}

SaveTransaction::~SaveTransaction() {
    if (!connection_) return;
    db_.transaction_ = nullptr;
    if (committed_) return;
    // The action did not reach Commit (an error ended it): nothing of it is kept.
    try {
        connection_->Execute("ROLLBACK");
    } catch (...) {
        // Closing the connection with the transaction still open rolls it back as well.
    }
}

void SaveTransaction::Commit() {
    if (!connection_) return;
    connection_->Execute("COMMIT");
    committed_ = true;
}
