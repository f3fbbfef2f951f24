/*
 * Runs the save database's start-up and its reads and writes. OnCreate publishes the instance and
 * starts the first-run copy, whose failure waits in createProblem_ until OnStart's connection
 * check turns it into saveProblem_. The read, write and update operations go through Run, which
 * refuses a bad query before opening anything and otherwise uses the connection of the live
 * SaveTransaction or one of its own.
 */
#include "data/DBManager.h"

#include <filesystem>
#include <limits>
#include <memory>

#include "data/SaveDatabaseError.h"
#include "data/SaveFile.h"
#include "data/SaveSchema.h"
#include "data/SqliteConnection.h"
#include "data/SqliteStatement.h"
#include "engine/scene/ComponentRegistry.h"
#include "engine/core/Log.h"

QM_REGISTER_COMPONENT(DBManager);

namespace {
// Comes back only outside a transaction, so the fallback a caller has after this call is taken
// only there.
void LogRefused(const SaveQuery& query, bool inTransaction) {
    qm::Log::Error("DBManager: statement refused, not sent: " + query.error());
    if (inTransaction) throw SaveDatabaseError(SaveFile::WorkingCopy(), "statement refused: " + query.error());
}
}  // namespace

void DBManager::OnCreate() {
    DontMonoSingleton<DBManager>::OnCreate();
    // An instance that is not the kept one must neither take over `main` nor start a second copy.
    if (!IsKeptInstance()) return;
    main.Reset(this);
    StartRoutine(DBCreate());
}

void DBManager::OnStart() { DBConnectionCheck(); }

std::string DBManager::GetDBFilePath() { return "URI=file:" + SaveFile::WorkingCopy().string(); }

qm::Routine DBManager::DBCreate() {
    // Off Android the packaged copy is a plain file, so the copy completes within this step.
    // A failure is kept for the connection check, which would otherwise only see no file.
    try {
        SaveFile::CopyPackagedIfMissing();
        createProblem_.clear();
    } catch (const SaveDatabaseError& e) {
        qm::Log::Error(e.what());
        createProblem_ = e.what();
    }
    // This makes the function a coroutine, which its return type needs although it waits for
    // nothing.
    co_return;
}

void DBManager::DBConnectionCheck() {
    saveProblem_.clear();
    try {
        std::error_code ec;
        // The copy's failure counts only while there is still no file; one that has appeared since
        // is opened and judged by itself. WorkingCopy can throw here too, and the handler below
        // records that.
        if (!createProblem_.empty() && !std::filesystem::exists(SaveFile::WorkingCopy(), ec)) {
            qm::Log::Info("Failure : Connection DB");
            saveProblem_ = createProblem_;
            return;
        }
        SqliteConnection connection(GetDBFilePath());
        qm::Log::Info(connection.IsOpen() ? "Success : Connection DB" : "Failure : Connection DB");
        for (const std::string& problem : SaveSchema::Problems(connection)) {
            qm::Log::Error(connection.file().string() + ": " + problem);
            // Each problem is logged, but the first one stays as the reason given to callers.
            if (saveProblem_.empty()) saveProblem_ = problem;
        }
        if (saveProblem_.empty() && connection.IsReadOnly()) {
            saveProblem_ = "the save file is read-only";
            qm::Log::Error(connection.file().string() + ": " + saveProblem_);
        }
    } catch (const std::exception& e) {
        qm::Log::Error(e.what());
        saveProblem_ = e.what();
    }
}

// The row passed to onRow is the statement itself, so its values must be read out before the next
// Step.
template <class F>
bool DBManager::Run(const SaveQuery& query, F&& onRow) {
    if (!query.ok()) {
        LogRefused(query, transaction_ != nullptr);
        return false;
    }
    // Declared before the statement, so it is destroyed after it: the statement never outlives its
    // connection.
    std::unique_ptr<SqliteConnection> own;
    if (!transaction_) own = std::make_unique<SqliteConnection>(GetDBFilePath());
    SqliteStatement statement(transaction_ ? *transaction_ : *own, query.sql());
    query.BindTo(statement);
    while (statement.Step()) onRow(statement);
    return true;
}

int32_t DBManager::DataBaseIntRead(const SaveQuery& query) {
    int32_t value = 0;
    Run(query, [&](const SqliteStatement& row) { value = row.Int(0); });
    return value;
}

std::string DBManager::DataBaseStringRead(const SaveQuery& query) {
    std::string value;
    Run(query, [&](const SqliteStatement& row) { value = row.Text(0); });
    return value;
}

std::vector<int32_t> DBManager::DataBaseReadList(const SaveQuery& query) {
    std::vector<int32_t> values;
    Run(query, [&](const SqliteStatement& row) {
        // The rows are laid flat: two rows of three columns give six values, with row r, column c
        // at r * 3 + c.
        for (int c = 0; c < row.ColumnCount(); ++c) values.push_back(row.Int(c));
    });
    return values;
}

void DBManager::DataBaseQuery(const SaveQuery& query) {
    Run(query, [](const SqliteStatement&) {});
}

void DBManager::DataBaseIntReadUpdate(std::string_view queryTable, std::string_view queryField, int32_t addNum) {
    // Checked up front, so a refused update reads nothing either.
    const SaveQuery update = SaveQuery::Set(queryTable, queryField, 0);
    if (!update.ok()) {
        LogRefused(update, transaction_ != nullptr);
        return;
    }
    // The sum is made in 64 bits, so 2147483647 + 1 is held as 2147483648 and caught below instead
    // of overflowing. Without a row it stays 0, addNum not added.
    int64_t value = 0;
    Run(SaveQuery::Select(queryTable, queryField),
        [&](const SqliteStatement& row) { value = int64_t{row.Int(0)} + addNum; });
    if (value < std::numeric_limits<int32_t>::min() || value > std::numeric_limits<int32_t>::max())
        throw SaveDatabaseError(SaveFile::WorkingCopy(), std::string(queryTable) + "." + std::string(queryField) +
                                                             " would leave the 32-bit range; nothing was written");
    DataBaseQuery(SaveQuery::Set(queryTable, queryField, static_cast<int32_t>(value)));
}
