#include "entries/SaveDatabaseEntry.h"

#include <algorithm>
#include <fstream>
#include <system_error>

#include "data/DBManager.h"
#include "data/SaveDatabaseError.h"
#include "data/SaveQuery.h"
#include "data/SaveSchema.h"
#include "engine/core/Files.h"
#include "engine/scene/World.h"

namespace qm::fuzz {
namespace {

template <class F>
void Read(SaveDatabaseOutcome& out, F&& read) {
    try {
        read();
        ++out.reads;
    } catch (const SaveDatabaseError&) {
        ++out.failedReads;
    }
}

}  // namespace

SaveDatabaseOutcome FeedSaveDatabase(const uint8_t* data, size_t size, const std::filesystem::path& dataFolder) {
    const std::filesystem::path file = dataFolder / "Quillmere.db";
    for (const char* side : {"-journal", "-wal", "-shm"}) {
        std::error_code ec;
        std::filesystem::remove(file.string() + side, ec);
    }
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
                                                                  static_cast<std::streamsize>(size));
    Files::SetDataFolder(dataFolder);

    SaveDatabaseOutcome out;
    World world;
    DBManager& db = world.CreateObject("DBManager").AddComponent<DBManager>();
    db.DBConnectionCheck();
    out.problem = db.SaveProblem();
    for (const SaveSchema::Table& table : SaveSchema::Tables()) {
        // Whole rows are read as numbers from the number tables, as text from the text one.
        const bool numbers = std::all_of(table.columns.begin(), table.columns.end(), [](const SaveSchema::Column& c) {
            return c.type == SaveSchema::Type::Integer;
        });
        if (numbers) {
            Read(out, [&] { db.DataBaseReadList(SaveQuery::SelectAll(table.name)); });
        } else {
            Read(out, [&] { db.DataBaseStringRead(SaveQuery::SelectAll(table.name)); });
        }
        // One column alone as well: a statement naming a column the file may lack. Every
        // column is read in the whole-row reads above, so the others add nothing but time.
        const SaveSchema::Column& column = table.columns.front();
        const SaveQuery query = SaveQuery::Select(table.name, column.name);
        if (column.type == SaveSchema::Type::Text) {
            Read(out, [&] { db.DataBaseStringRead(query); });
        } else {
            Read(out, [&] { db.DataBaseIntRead(query); });
        }
    }
    Files::SetDataFolder({});
    return out;
}

}  // namespace qm::fuzz
