#include "data/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "data/SaveDatabaseError.h"
#include "data/SaveSchema.h"
#include "data/SqliteConnection.h"
#include "engine/core/Files.h"

namespace fs = std::filesystem;

namespace {

constexpr std::string_view kName = "Quillmere.db";

std::string Errno() { return std::strerror(errno); }

// Closes a descriptor when the copy leaves early.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

// A flushed copy under a temporary name beside its target; removed unless it was put in place.
class Temporary {
public:
    Temporary(const fs::path& from, const fs::path& folder, const fs::path& target);
    ~Temporary() {
        if (!path_.empty()) ::unlink(path_.c_str());
    }
    Temporary(const Temporary&) = delete;
    Temporary& operator=(const Temporary&) = delete;
    const fs::path& path() const { return path_; }
    // Renames it to `to` and flushes the folder, so the new name survives a crash too.
    void PutInPlace(const fs::path& to);

private:
    [[noreturn]] void Fail(const fs::path& file, const std::string& what) const {
        throw SaveDatabaseError(file, what + ": " + Errno());
    }
    fs::path path_;
};

Temporary::Temporary(const fs::path& from, const fs::path& folder, const fs::path& target) {
    Fd in;
    in.fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in.fd < 0) Fail(from, "cannot read it");
    std::string name = (folder / (std::string(kName) + ".XXXXXX")).string();
    Fd out;
    out.fd = ::mkstemp(name.data());
    if (out.fd < 0) Fail(folder, "cannot write in the data folder");
    path_ = name;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in.fd, buffer, sizeof buffer);
        if (n < 0) Fail(from, "cannot read it");
        if (n == 0) break;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out.fd, buffer + done, static_cast<size_t>(n - done));
            if (w < 0) Fail(target, "cannot write it");
            done += w;
        }
    }
    if (::fchmod(out.fd, 0644) != 0 || ::fsync(out.fd) != 0) Fail(target, "cannot flush it");
    const int fd = out.fd;
    out.fd = -1;
    if (::close(fd) != 0) Fail(target, "cannot flush it");
}

void Temporary::PutInPlace(const fs::path& to) {
    if (::rename(path_.c_str(), to.c_str()) != 0) Fail(to, "cannot put it in place");
    path_.clear();
    Fd dir;
    dir.fd = ::open(to.parent_path().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir.fd >= 0) ::fsync(dir.fd);
}

void MakeFolder(const fs::path& folder) {
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder))
        throw SaveDatabaseError(folder, "cannot create the data folder" + (ec ? ": " + ec.message() : std::string()));
}

// The problem SQLite or the schema finds in the copy `file` of the packaged database; empty when
// it is fit to be a working copy.
std::string PackagedProblem(const fs::path& file) {
    try {
        SqliteConnection connection(file.string());
        const auto problems = SaveSchema::Problems(connection);
        return problems.empty() ? std::string() : problems.front();
    } catch (const SaveDatabaseError& e) {
        // Named after the temporary file; the caller names the packaged copy instead.
        std::string what = e.what();
        const std::string prefix = e.file().string() + ": ";
        return what.starts_with(prefix) ? what.substr(prefix.size()) : what;
    }
}

// Throws unless `copy` (of the packaged database) is fit to be renamed into place.
void CheckPackaged(const Temporary& copy, const std::string& consequence) {
    const std::string problem = PackagedProblem(copy.path());
    if (!problem.empty())
        throw SaveDatabaseError(SaveFile::PackagedCopy(),
                                "the packaged save database is unusable (" + problem + "); " + consequence);
}

// Rolls a journal left by a killed write back into the old save now, so the journal can go
// before the fresh copy is renamed in: left beside it, SQLite would roll it into the wrong
// database; removed from a save that still needed it, a kill before the rename would leave a
// half-written save. An unreadable old save is left as it is (the backup holds it and its journal).
void Settle(const fs::path& working) {
    try {
        SqliteConnection connection(working.string());
        connection.Execute("SELECT count(*) FROM sqlite_master");
    } catch (const SaveDatabaseError&) {
    }
}

struct Backup {
    std::string stamp;
    int n;  // the second and later backups within one second are numbered from 2
    fs::path path;
};

// The backups in `folder`, oldest first: by stamp, then by number (none counts as 1).
std::vector<Backup> Backups(const fs::path& folder) {
    std::vector<Backup> backups;
    const std::string prefix = std::string(kName) + ".";
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(folder, ec)) {
        const std::string name = item.path().filename().string();
        if (!name.starts_with(prefix) || !name.ends_with(".bak")) continue;
        const std::string middle = name.substr(prefix.size(), name.size() - prefix.size() - 4);
        int n = 1;
        if (middle.size() > 16 && middle[15] == '-') n = std::atoi(middle.c_str() + 16);
        else if (middle.size() != 15) continue;
        backups.push_back({middle.substr(0, 15), n, item.path()});
    }
    std::sort(backups.begin(), backups.end(),
              [](const Backup& a, const Backup& b) { return a.stamp != b.stamp ? a.stamp < b.stamp : a.n < b.n; });
    return backups;
}

// After the newest backup: within the same second the next number, so a name freed by the
// pruning is never given again to a newer backup (it would then sort as the oldest).
fs::path BackupName(const fs::path& working) {
    char stamp[32];
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
    const std::vector<Backup> backups = Backups(working.parent_path());
    int n = 1;
    for (const Backup& b : backups)
        if (b.stamp == stamp) n = std::max(n, b.n + 1);
    return working.string() + "." + stamp + (n > 1 ? "-" + std::to_string(n) : std::string()) + ".bak";
}

void PruneBackups(const fs::path& folder) {
    const std::vector<Backup> backups = Backups(folder);
    std::error_code ec;
    for (size_t i = 0; i + SaveFile::kBackupsKept < backups.size(); ++i) {
        fs::remove(backups[i].path, ec);
        fs::remove(backups[i].path.string() + "-journal", ec);
    }
}

}  // namespace

fs::path SaveFile::WorkingCopy() {
    const fs::path folder = qm::Files::DataFolder();
    if (folder.empty())
        throw SaveDatabaseError(fs::path(kName), "no usable data folder: HOME is not set to an absolute path and "
                                                 "neither is XDG_DATA_HOME; set one of them (or QUILLMERE_DATA_DIR)");
    return fs::absolute(folder) / kName;
}

fs::path SaveFile::PackagedCopy() { return qm::Files::StreamingFolder() / kName; }

int SaveFile::RemoveStrayTemporaries(const fs::path& folder) {
    // Exactly mkstemp's six letters after the name: backups and journals never match. Another
    // instance of the game copying at this very moment would lose its temporary file and report
    // the failed copy; the game is not meant to run twice on one save.
    const std::string prefix = std::string(kName) + ".";
    int removed = 0;
    std::error_code ec;
    for (const auto& item : fs::directory_iterator(folder, ec)) {
        const std::string name = item.path().filename().string();
        if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) continue;
        if (!std::all_of(name.begin() + static_cast<long>(prefix.size()), name.end(),
                         [](unsigned char c) { return std::isalnum(c); }))
            continue;
        if (fs::remove(item.path(), ec)) ++removed;
    }
    return removed;
}

bool SaveFile::CopyPackagedIfMissing() {
    const fs::path target = WorkingCopy();
    MakeFolder(target.parent_path());
    RemoveStrayTemporaries(target.parent_path());
    std::error_code ec;
    if (fs::exists(target, ec)) return false;
    Temporary fresh(PackagedCopy(), target.parent_path(), target);
    CheckPackaged(fresh, "no working copy was made");
    fresh.PutInPlace(target);
    return true;
}

fs::path SaveFile::Reset() {
    const fs::path working = WorkingCopy();
    const fs::path folder = working.parent_path();
    const fs::path packaged = PackagedCopy();
    std::error_code ec;
    if (!fs::is_regular_file(packaged, ec))
        throw SaveDatabaseError(packaged, "the packaged save database is missing; nothing to reset to");
    MakeFolder(folder);
    RemoveStrayTemporaries(folder);
    Temporary fresh(packaged, folder, working);
    CheckPackaged(fresh, "the save was not reset");

    // The backup is a copy: the working copy stays where it is until the fresh one is renamed
    // over it, so at every moment the save is the old file or the new one.
    fs::path backup;
    const fs::path journal = working.string() + "-journal";
    if (fs::exists(working, ec)) {
        backup = BackupName(working);
        Temporary(working, folder, backup).PutInPlace(backup);
        // A journal left beside the file belongs to it, so the backup takes it along as found.
        if (fs::exists(journal, ec)) Temporary(journal, folder, backup).PutInPlace(backup.string() + "-journal");
        Settle(working);
    }
    fs::remove(journal, ec);
    fresh.PutInPlace(working);
    PruneBackups(folder);
    return backup;
}
