/*
 * Stores each preference as a file named after its key. A write goes through a synced temporary
 * file, a rename and a sync of the folder, in that order, while a read reports whether the value
 * is absent, present or unreadable. pathOf() is the one place where a key becomes a path, and it
 * throws for a bad key before the disk is touched. Low-level steps fail by return value with the
 * reason in errno, which the callers turn into text for a log line or a PrefsValue.
 */
#include "platform/services/prefs.h"

#include "platform/core/log.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <system_error>

namespace gloam {
namespace {

bool isKeyChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_'
        || c == '-';
}

// errno must be read before another call overwrites it. Where it is part of a returned message,
// the text is built before the local FileDescriptor closes its file.
std::string errnoText() { return std::strerror(errno); }

// Closes on every path out; close errors matter only where the caller checks them itself.
class FileDescriptor {
public:
    // Takes ownership of fd. A negative value, from a failed open, is allowed and is not closed.
    explicit FileDescriptor(int fd) : fd_(fd) { }
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    // A copy would close the same number twice, and by then it could belong to another file.
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool close()
    {
        // fd_ is cleared before closing, so the destructor does not close it a second time even
        // when this close reports an error.
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

// write() may take only part of the data: if 4096 of 10000 bytes go out, the loop continues with
// the remaining 5904. A signal before any byte is written just repeats the call, and a result of
// zero counts as failure so the loop cannot spin. Empty data succeeds at once.
bool writeAll(int fd, std::string_view data)
{
    while (!data.empty()) {
        const ssize_t n = ::write(fd, data.data(), data.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        data.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Creates the file new: never opens one already there, nor follows a link planted under its
// name (O_EXCL refuses both). Something in the way is a leftover of ours, removed (unlinking a
// link removes the link, not what it points to) before one more try.
int createFresh(const std::filesystem::path& path)
{
    for (int attempt = 0; attempt < 3; ++attempt) {
        const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST)
            return fd;
        // ENOENT means the obstacle has already gone, which is as good as removing it.
        if (::unlink(path.c_str()) != 0 && errno != ENOENT)
            return -1;
    }
    // Set again because the last unlink may have left another value, and the caller reports errno.
    errno = EEXIST;
    return -1;
}

// Writes and syncs the whole value; the error text is empty on success.
std::string writeSynced(const std::filesystem::path& path, std::string_view value)
{
    // The sync must come before set() renames the file; otherwise a power loss could leave the new
    // name on incomplete contents. close() is checked too, as a write error can surface there.
    FileDescriptor file(createFresh(path));
    if (file.get() < 0)
        return "cannot create " + path.string() + ": " + errnoText();
    if (!writeAll(file.get(), value))
        return "cannot write " + path.string() + ": " + errnoText();
    if (::fsync(file.get()) != 0)
        return "cannot sync " + path.string() + ": " + errnoText();
    if (!file.close())
        return "cannot close " + path.string() + ": " + errnoText();
    return {};
}

// Makes the rename itself durable.
bool syncFolder(const std::filesystem::path& folder)
{
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return dir.get() >= 0 && ::fsync(dir.get()) == 0;
}

} // namespace

Prefs::Prefs(std::filesystem::path folder) : folder_(std::move(folder)) { removeStaleTemporaries(); }

// Temporary files are named KEY~PID; '~' cannot appear in a key. One whose process is gone was
// left by a kill or a crash. This process writes nothing while it starts, so its own are stale
// too.
void Prefs::removeStaleTemporaries() const
{
    std::error_code ec;
    std::filesystem::directory_iterator it(folder_, ec), end;
    // The increment that takes ec does not throw. A folder that does not exist yet sets ec in the
    // constructor, so the loop is skipped.
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const std::size_t tilde = name.find('~');
        if (tilde == std::string::npos || tilde == 0 || !isValidKey(name.substr(0, tilde)))
            continue;
        const std::string digits = name.substr(tilde + 1);
        // Nine digits at most keep the number below 1,000,000,000, which fits both stol and a
        // 32-bit pid_t. "music~4312" passes; "music~old" is not one of these temporaries and
        // stays.
        if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos)
            continue;
        const pid_t pid = static_cast<pid_t>(std::stol(digits));
        // Signal 0 sends nothing and only tests whether the process exists. EPERM means it does
        // but belongs to another user, so its file may still be in use.
        const bool running = pid != ::getpid() && (::kill(pid, 0) == 0 || errno == EPERM);
        if (running)
            continue;
        std::error_code removed;
        if (std::filesystem::remove(it->path(), removed))
            log::info("Preferences: removed " + name + ", left by a process that ended while writing");
    }
}

bool Prefs::isValidKey(std::string_view key)
{
    // "." and ".." consist of allowed characters but name folders, so they need their own test.
    if (key.empty() || key == "." || key == "..")
        return false;
    for (char c : key)
        if (!isKeyChar(c))
            return false;
    return true;
}

std::filesystem::path Prefs::pathOf(std::string_view key) const
{
    if (!isValidKey(key))
        throw PrefsKeyError("bad preferences key \"" + std::string(key)
            + "\": use letters, digits, '.', '_' and '-' (not \".\" or \"..\")");
    return folder_ / std::string(key);
}

std::string Prefs::get(std::string_view key) const
{
    // Absent and unreadable both become "" here; a caller that must tell them apart uses read().
    PrefsValue v = read(key);
    return v.state == PrefsValue::State::Present ? std::move(v.value) : std::string();
}

PrefsValue Prefs::read(std::string_view key) const
{
    const std::filesystem::path path = pathOf(key);
    PrefsValue result;
    auto unreadable = [&](std::string why) {
        result.state = PrefsValue::State::Unreadable;
        result.error = std::move(why);
        return result;
    };
    // Checked first because looking up a path below a plain file gives ENOTDIR, which the test
    // further down takes as a key with no value.
    struct stat folderInfo {};
    if (::stat(folder_.c_str(), &folderInfo) == 0 && !S_ISDIR(folderInfo.st_mode))
        return unreadable("the preferences folder " + folder_.string() + " is a file, not a folder");
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return result;
        return unreadable("cannot look at " + path.string() + ": " + errnoText());
    }
    if (S_ISDIR(info.st_mode))
        return unreadable(path.string() + " is a folder, not a file");
    // O_NONBLOCK keeps the open from waiting for a writer if a named pipe stands under the key's
    // name.
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    if (file.get() < 0)
        return unreadable("cannot open " + path.string() + ": " + errnoText());
    std::string text;
    char buffer[8192];
    for (;;) {
        const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
        if (n < 0 && errno == EINTR)
            continue;
        if (n < 0)
            return unreadable("cannot read " + path.string() + ": " + errnoText());
        if (n == 0)
            break;
        // Appended by length, so zero bytes in the value survive.
        text.append(buffer, static_cast<std::size_t>(n));
    }
    // Set only once the end of the file is reached, so an error midway does not pass on a partial
    // value.
    result.state = PrefsValue::State::Present;
    result.value = std::move(text);
    return result;
}

bool Prefs::moveAside(std::string_view key, std::string_view to)
{
    const std::filesystem::path from = pathOf(key);
    const std::filesystem::path target = pathOf(to);
    struct stat info {};
    // lstat does not follow links, so a link that points nowhere still counts as taken.
    if (::lstat(target.c_str(), &info) == 0) {
        log::warning("Preferences: cannot move " + from.string() + " aside: " + target.string() + " is taken");
        return false;
    }
    if (std::rename(from.c_str(), target.c_str()) != 0) {
        log::warning("Preferences: cannot move " + from.string() + " to " + target.string() + ": " + errnoText());
        return false;
    }
    // The rename has already happened, so a failed sync is only logged and the move still counts
    // as done.
    if (!syncFolder(folder_))
        log::warning("Preferences: cannot sync " + folder_.string() + ": " + errnoText());
    return true;
}

bool Prefs::set(std::string_view key, std::string_view value)
{
    const std::filesystem::path path = pathOf(key);
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        log::warning("Preferences: cannot create " + folder_.string() + ": " + ec.message());
        return false;
    }
    // '~' cannot appear in a key, so the temporary file never shadows another key's file.
    std::filesystem::path temp = path;
    // For key "music" in process 4312 this gives "music~4312", the form removeStaleTemporaries()
    // recognises. The process id keeps two running copies of the game from writing to the same
    // temporary file.
    temp += "~" + std::to_string(::getpid());
    std::string failure = writeSynced(temp, value);
    if (failure.empty() && std::rename(temp.c_str(), path.c_str()) != 0)
        failure = "cannot replace " + path.string() + ": " + errnoText();
    if (!failure.empty()) {
        // Up to here the key's own file has not been touched, so dropping the temporary file
        // leaves the old value in place.
        std::filesystem::remove(temp, ec);
        log::warning("Preferences: " + failure);
        return false;
    }
    if (!syncFolder(folder_))
        log::warning("Preferences: cannot sync " + folder_.string() + ": " + errnoText());
    // Called only after the rename, when the folder already holds the new value.
    prefs_detail::stored(folder_);
    return true;
}

} // namespace gloam
