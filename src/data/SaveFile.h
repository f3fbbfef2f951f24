#pragma once
// Where the save database lives and how the working copy comes to be. The packaged copy
// (streaming folder) is copied to the working copy (data folder) once per installation; an
// existing working copy is never replaced, overwritten or deleted here, except by Reset. Every
// new file is written under a temporary name, flushed and then renamed into place, so a kill at
// any moment leaves the old file or the new one, never a half of either; the temporary files a
// kill strands are removed at the next start. The packaged copy is checked (integrity and
// schema) before it is installed or reset to. Failures throw SaveDatabaseError naming the file
// or folder.
#include <filesystem>

class SaveFile {
public:
    // Resets keep this many backups, the newest ones. A reset is a deliberate act, so a few
    // cover a reset or two made by mistake after it, while the folder cannot fill up with
    // copies of a file that grows with nothing but more resets.
    static constexpr int kBackupsKept = 5;

    // <data folder>/Quillmere.db, absolute. Throws when there is no usable data folder.
    static std::filesystem::path WorkingCopy();
    static std::filesystem::path PackagedCopy();  // <streaming folder>/Quillmere.db

    // Makes the working copy from the packaged one if there is none; true when it copied.
    // Removes stray temporary files first.
    static bool CopyPackagedIfMissing();

    // Starts over from the packaged copy: copies the working copy (and a journal beside it) to
    // "Quillmere.db.<yyyymmdd-hhmmss>.bak" in the same folder, then renames a checked fresh
    // copy over it, and prunes the backups to kBackupsKept. Returns the backup's path, empty
    // when there was no working copy. A failed reset leaves the player's file as it was.
    static std::filesystem::path Reset();

    // Removes the temporary copies ("Quillmere.db.XXXXXX") a killed copy left in `folder`;
    // returns how many.
    static int RemoveStrayTemporaries(const std::filesystem::path& folder);
};
