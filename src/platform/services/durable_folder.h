#pragma once
// A folder of small files, each written whole or not at all: a write goes to a temporary file
// that is created fresh (never through a file or link already there), synced, and renamed over
// the old one, so a crash at any moment leaves either the old file or the new one. Temporaries
// are named NAME~PID; those of processes that no longer run are removed when the folder is
// opened. The stored preferences and the local game services keep their files this way.
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace gloam {

/// What reading a file found.
struct StoredFile {
    enum class State { Absent, Present, Unreadable };
    State state = State::Absent;
    std::string value;
    /// Why an unreadable file could not be read.
    std::string error;
};

class DurableFolder {
public:
    /// The folder need not exist yet; the first write creates it. Temporary files of processes
    /// that no longer run are removed, each logged under `who` ("Preferences").
    DurableFolder(std::filesystem::path folder, std::string who);
    ~DurableFolder();
    DurableFolder(DurableFolder&& other) noexcept;
    DurableFolder& operator=(DurableFolder&& other) noexcept;
    DurableFolder(const DurableFolder&) = delete;
    DurableFolder& operator=(const DurableFolder&) = delete;

    /// A name that can be a file of the folder: one path part, not "." or "..", no '/' or NUL,
    /// not beginning with '~', not a temporary's NAME~DIGITS.
    static bool isValidName(std::string_view name);

    const std::filesystem::path& folder() const { return folder_; }

    /// Tells a file that is not there from one that is there but cannot be read (a folder in its
    /// place, no permission) and from a folder that is a file. The name must be valid.
    StoredFile read(std::string_view name) const;
    /// False with `error` saying why; the previous file is then still in place.
    bool write(std::string_view name, std::string_view value, std::string& error);
    /// Renames the file, replacing nothing: false with `error` when `to` is taken or the rename
    /// fails. Moves what cannot even be read (a folder in a file's place).
    bool moveAside(std::string_view name, std::string_view to, std::string& error);
    /// Keeps a file that cannot be read before it is replaced: moved to STEM + EXTENSION, or
    /// STEM-2 + EXTENSION and on when that is taken, unless one of those holds the same bytes
    /// already. `keptAs` names where it went (empty when it was there already or nothing was
    /// to keep). False (with `error`) when it could not be kept.
    bool keepAside(std::string_view name, std::string_view stem, std::string_view extension, std::string& keptAs,
        std::string& error);
    bool remove(std::string_view name, std::string& error);
    /// The files of the folder other than temporaries, sorted; none when it does not exist.
    std::vector<std::string> names() const;

    /// Whether this process holds the folder for its whole life: the first process to ask gets
    /// it, until it ends (a kill included); every other then finds it in use.
    enum class Claim { Held, InUse, Failed };
    Claim claim(std::string& error);
    bool claimed() const { return claimFd_ >= 0; }

    /// Held while a file is read, changed and written back, so that two processes changing the
    /// same file one after the other both keep their change. A lock on the folder like the
    /// claim's, so it is for folders no process claims (the game services' own).
    class Hold {
    public:
        explicit Hold(const DurableFolder& folder);
        ~Hold();
        Hold(const Hold&) = delete;
        Hold& operator=(const Hold&) = delete;

    private:
        int fd_ = -1;
    };

private:
    std::filesystem::path pathOf(std::string_view name) const;
    void removeStaleTemporaries() const;

    std::filesystem::path folder_;
    std::string who_;
    /// The folder, open and locked while this process holds it.
    int claimFd_ = -1;
};

} // namespace gloam
