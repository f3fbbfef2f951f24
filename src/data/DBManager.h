#pragma once
// The save database (Quillmere.db), a persistent singleton reached as DBManager::main. OnCreate
// makes the working copy from the packaged one on the first run (DBCreate; a packaged copy that
// fails its check, or no usable data folder, makes none and becomes the SaveProblem); OnStart
// checks the connection and the file (SQLite's integrity check, then the schema). Every operation opens its own connection and closes it before returning, unless a
// SaveTransaction groups them. Errors of the database (missing or unreadable file, unknown table
// or column, a null where an integer is read) are not caught here: SaveDatabaseError ends the
// calling action. A statement outside the schema's allow-list is refused with a logged error
// and not sent; the read operations then return 0, "" or an empty list. Inside a SaveTransaction a
// refused statement throws SaveDatabaseError instead, so the action ends and rolls back rather
// than committing the half it got through.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/DontMonoSingleton.h"
#include "data/SaveQuery.h"
#include "engine/routines/Routine.h"

class SqliteConnection;
class SqliteStatement;

class DBManager : public DontMonoSingleton<DBManager> {
public:
    static inline qm::Handle<DBManager> main;

    DBManager() = default;
    DBManager(const DBManager& other) : DontMonoSingleton<DBManager>(other) {}

    void OnCreate() override;
    void OnStart() override;

    // "URI=file:" + the data folder + "/Quillmere.db".
    static std::string GetDBFilePath();
    // Logs "Success : Connection DB" or "Failure : Connection DB"; an error is logged instead. A
    // file that opens but does not match the schema gets one error line per problem.
    void DBConnectionCheck();
    // Why the save file cannot be used (missing, unreadable, read-only, not matching the schema,
    // from a newer game), found by the last DBConnectionCheck; empty when it is usable. Player
    // actions are refused while it is set, so the file is never written in that state.
    const std::string& SaveProblem() const { return saveProblem_; }

    // First column of the last row, 0 (or "") when there is no row.
    int32_t DataBaseIntRead(const SaveQuery& query);
    std::string DataBaseStringRead(const SaveQuery& query);
    // Every column of every row, row after row.
    std::vector<int32_t> DataBaseReadList(const SaveQuery& query);
    // A statement that returns nothing.
    void DataBaseQuery(const SaveQuery& query);
    // Reads the column over all rows and writes (last value + addNum) into every row; no clamp,
    // so a sum below zero is stored as it is. A table with no row is left as it is.
    void DataBaseIntReadUpdate(std::string_view queryTable, std::string_view queryField, int32_t addNum);

    qm::Routine DBCreate();

private:
    friend class SaveTransaction;
    // Runs `query`, calling onRow for each row; false when the query was refused.
    template <class F>
    bool Run(const SaveQuery& query, F&& onRow);

    std::string saveProblem_;
    std::string createProblem_;  // why the first-run copy made no working copy
    SqliteConnection* transaction_ = nullptr;  // the grouping connection while a SaveTransaction lives
};
