#pragma once
// Where the save database lives and how the working copy comes to be. The packaged copy
// (streaming folder) is copied to the working copy (data folder) once per installation; an
// existing working copy is never replaced, overwritten or deleted here, except by Reset, which
// moves it to a backup first. Failures throw SaveDatabaseError naming the file or folder.
#include <filesystem>

class SaveFile {
public:
    static std::filesystem::path WorkingCopy();   // <data folder>/Quillmere.db, absolute
    static std::filesystem::path PackagedCopy();  // <streaming folder>/Quillmere.db

    // Makes the working copy from the packaged one if there is none; true when it copied.
    static bool CopyPackagedIfMissing();

    // Moves the working copy (and a journal beside it) to "Quillmere.db.<yyyymmdd-hhmmss>.bak"
    // in the same folder, then copies the packaged copy in. Returns the backup's path, empty when
    // there was no working copy. The packaged copy is checked first, so a failed reset keeps the
    // player's file where it was.
    static std::filesystem::path Reset();

private:
    static void CopyThroughTemporary(const std::filesystem::path& from, const std::filesystem::path& to);
};
