#include "data/SaveFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <string>

#include "data/SaveDatabaseError.h"
#include "engine/core/Files.h"

namespace fs = std::filesystem;

namespace {

std::string Errno() { return std::strerror(errno); }

// Closes a descriptor when the copy leaves early.
struct Fd {
    int fd = -1;
    ~Fd() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

fs::path SaveFile::WorkingCopy() { return fs::absolute(qm::Files::DataFolder()) / "Quillmere.db"; }

fs::path SaveFile::PackagedCopy() { return qm::Files::StreamingFolder() / "Quillmere.db"; }

bool SaveFile::CopyPackagedIfMissing() {
    const fs::path target = WorkingCopy();
    std::error_code ec;
    if (fs::exists(target, ec)) return false;
    CopyThroughTemporary(PackagedCopy(), target);
    return true;
}

fs::path SaveFile::Reset() {
    const fs::path working = WorkingCopy();
    const fs::path packaged = PackagedCopy();
    std::error_code ec;
    if (!fs::is_regular_file(packaged, ec))
        throw SaveDatabaseError(packaged, "the packaged save database is missing; nothing to reset to");
    fs::path backup;
    if (fs::exists(working, ec)) {
        char stamp[32];
        const std::time_t now = std::time(nullptr);
        std::tm local{};
        localtime_r(&now, &local);
        std::strftime(stamp, sizeof stamp, "%Y%m%d-%H%M%S", &local);
        backup = working.string() + "." + stamp + ".bak";
        for (int n = 2; fs::exists(backup, ec); ++n) backup = working.string() + "." + stamp + "-" + std::to_string(n) + ".bak";
        fs::rename(working, backup, ec);
        if (ec) throw SaveDatabaseError(working, "cannot move it to the backup " + backup.string() + ": " + ec.message());
        // A journal left beside the file belongs to it: beside the fresh copy SQLite would roll it
        // into the wrong database.
        const fs::path journal = working.string() + "-journal";
        if (fs::exists(journal, ec)) fs::rename(journal, backup.string() + "-journal", ec);
    }
    CopyThroughTemporary(packaged, working);
    return backup;
}

void SaveFile::CopyThroughTemporary(const fs::path& from, const fs::path& to) {
    const fs::path folder = to.parent_path();
    std::error_code ec;
    fs::create_directories(folder, ec);
    if (ec || !fs::is_directory(folder))
        throw SaveDatabaseError(folder, "cannot create the data folder" + (ec ? ": " + ec.message() : std::string()));

    Fd in;
    in.fd = ::open(from.c_str(), O_RDONLY | O_CLOEXEC);
    if (in.fd < 0) throw SaveDatabaseError(from, "cannot read the packaged save database: " + Errno());

    // Write beside the target under a temporary name, flush it to the disk, and only then give it
    // the real name: a crash mid-copy leaves a stray temporary file, never a half-written save
    // that the next start would take for the player's.
    std::string temp = (folder / "Quillmere.db.XXXXXX").string();
    Fd out;
    out.fd = ::mkstemp(temp.data());
    if (out.fd < 0) throw SaveDatabaseError(folder, "cannot write in the data folder: " + Errno());
    auto fail = [&](const std::string& what) {
        const std::string reason = what + ": " + Errno();
        ::unlink(temp.c_str());
        throw SaveDatabaseError(to, reason);
    };
    char buffer[1 << 16];
    for (;;) {
        const ssize_t n = ::read(in.fd, buffer, sizeof buffer);
        if (n < 0) fail("cannot read " + from.string());
        if (n == 0) break;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out.fd, buffer + done, static_cast<size_t>(n - done));
            if (w < 0) fail("cannot write the working copy");
            done += w;
        }
    }
    if (::fchmod(out.fd, 0644) != 0 || ::fsync(out.fd) != 0) fail("cannot flush the working copy");
    if (::close(out.fd) != 0) {
        out.fd = -1;
        fail("cannot flush the working copy");
    }
    out.fd = -1;
    if (::rename(temp.c_str(), to.c_str()) != 0) fail("cannot put the working copy in place");
    // The new name is durable only once the folder itself is flushed.
    Fd dir;
    dir.fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir.fd >= 0) ::fsync(dir.fd);
}
