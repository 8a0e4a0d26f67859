#include "platform/services/durable_folder.h"

#include "platform/core/log.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <system_error>
#include <thread>

namespace gloam {
namespace {

std::string errnoText() { return std::strerror(errno); }

// Closes on every path out; close errors matter only where the caller checks them itself.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) { }
    ~FileDescriptor()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    int get() const { return fd_; }
    bool close()
    {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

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
        if (::unlink(path.c_str()) != 0 && errno != ENOENT)
            return -1;
    }
    errno = EEXIST;
    return -1;
}

// Writes and syncs the whole value; the error text is empty on success.
std::string writeSynced(const std::filesystem::path& path, std::string_view value)
{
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

// Makes a rename itself durable.
bool syncFolder(const std::filesystem::path& folder)
{
    FileDescriptor dir(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    return dir.get() >= 0 && ::fsync(dir.get()) == 0;
}

bool allDigits(std::string_view s, std::size_t most)
{
    return !s.empty() && s.size() <= most && s.find_first_not_of("0123456789") == std::string_view::npos;
}

// NAME~PID, and NAME~tmpPID as older builds of the game services named theirs: the process id,
// or 0 when the name is not a temporary's.
long temporaryOwner(std::string_view name)
{
    const std::size_t tilde = name.rfind('~');
    if (tilde == std::string_view::npos || tilde == 0)
        return 0;
    std::string_view digits = name.substr(tilde + 1);
    if (digits.starts_with("tmp"))
        digits.remove_prefix(3);
    if (!allDigits(digits, 9))
        return 0;
    return std::stol(std::string(digits));
}

} // namespace

DurableFolder::DurableFolder(std::filesystem::path folder, std::string who) : folder_(std::move(folder)), who_(std::move(who))
{
    removeStaleTemporaries();
}

DurableFolder::~DurableFolder()
{
    if (claimFd_ >= 0)
        ::close(claimFd_);
}

DurableFolder::DurableFolder(DurableFolder&& other) noexcept
    : folder_(std::move(other.folder_)), who_(std::move(other.who_)), claimFd_(other.claimFd_)
{
    other.claimFd_ = -1;
}

DurableFolder& DurableFolder::operator=(DurableFolder&& other) noexcept
{
    if (this != &other) {
        if (claimFd_ >= 0)
            ::close(claimFd_);
        folder_ = std::move(other.folder_);
        who_ = std::move(other.who_);
        claimFd_ = other.claimFd_;
        other.claimFd_ = -1;
    }
    return *this;
}

bool DurableFolder::isValidName(std::string_view name)
{
    if (name.empty() || name == "." || name == ".." || name.front() == '~')
        return false;
    if (name.find('/') != std::string_view::npos || name.find('\0') != std::string_view::npos)
        return false;
    return temporaryOwner(name) == 0;
}

std::filesystem::path DurableFolder::pathOf(std::string_view name) const { return folder_ / std::string(name); }

// One whose process is gone was left by a kill or a crash. This process writes nothing while
// it opens a folder, so its own are stale too.
void DurableFolder::removeStaleTemporaries() const
{
    std::error_code ec;
    std::filesystem::directory_iterator it(folder_, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        const std::string name = it->path().filename().string();
        const long owner = temporaryOwner(name);
        if (owner <= 0)
            continue;
        const auto pid = static_cast<pid_t>(owner);
        const bool running = pid != ::getpid() && (::kill(pid, 0) == 0 || errno == EPERM);
        if (running)
            continue;
        std::error_code removed;
        if (std::filesystem::remove(it->path(), removed))
            log::info(who_ + ": removed " + name + ", left by a process that ended while writing");
    }
}

StoredFile DurableFolder::read(std::string_view name) const
{
    const std::filesystem::path path = pathOf(name);
    StoredFile result;
    auto unreadable = [&](std::string why) {
        result.state = StoredFile::State::Unreadable;
        result.error = std::move(why);
        return result;
    };
    struct stat folderInfo {};
    if (::stat(folder_.c_str(), &folderInfo) == 0 && !S_ISDIR(folderInfo.st_mode))
        return unreadable("the folder " + folder_.string() + " is a file, not a folder");
    struct stat info {};
    if (::stat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return result;
        return unreadable("cannot look at " + path.string() + ": " + errnoText());
    }
    if (S_ISDIR(info.st_mode))
        return unreadable(path.string() + " is a folder, not a file");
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
        text.append(buffer, static_cast<std::size_t>(n));
    }
    result.state = StoredFile::State::Present;
    result.value = std::move(text);
    return result;
}

bool DurableFolder::write(std::string_view name, std::string_view value, std::string& error)
{
    const std::filesystem::path path = pathOf(name);
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        error = "cannot create " + folder_.string() + ": " + ec.message();
        return false;
    }
    std::filesystem::path temp = path;
    temp += "~" + std::to_string(::getpid());
    error = writeSynced(temp, value);
    if (error.empty() && std::rename(temp.c_str(), path.c_str()) != 0)
        error = "cannot replace " + path.string() + ": " + errnoText();
    if (!error.empty()) {
        std::filesystem::remove(temp, ec);
        return false;
    }
    // The value is in place; a folder that cannot be synced loses at most the rename to a crash.
    syncFolder(folder_);
    return true;
}

bool DurableFolder::moveAside(std::string_view name, std::string_view to, std::string& error)
{
    const std::filesystem::path from = pathOf(name);
    const std::filesystem::path target = pathOf(to);
    struct stat info {};
    if (::lstat(target.c_str(), &info) == 0) {
        error = "cannot move " + from.string() + " aside: " + target.string() + " is taken";
        return false;
    }
    if (std::rename(from.c_str(), target.c_str()) != 0) {
        error = "cannot move " + from.string() + " to " + target.string() + ": " + errnoText();
        return false;
    }
    syncFolder(folder_);
    return true;
}

bool DurableFolder::keepAside(std::string_view name, std::string_view stem, std::string_view extension,
    std::string& keptAs, std::string& error)
{
    keptAs.clear();
    const StoredFile stored = read(name);
    if (stored.state == StoredFile::State::Absent)
        return true;
    std::string aside = std::string(stem) + std::string(extension);
    for (int n = 2; n <= 100 && read(aside).state != StoredFile::State::Absent; ++n) {
        if (stored.state == StoredFile::State::Present && read(aside).value == stored.value)
            return true; // kept already
        aside = std::string(stem) + "-" + std::to_string(n) + std::string(extension);
    }
    if (!moveAside(name, aside, error))
        return false;
    keptAs = aside;
    return true;
}

bool DurableFolder::remove(std::string_view name, std::string& error)
{
    std::error_code ec;
    std::filesystem::remove(pathOf(name), ec);
    if (ec) {
        error = "cannot remove " + pathOf(name).string() + ": " + ec.message();
        return false;
    }
    return true;
}

std::vector<std::string> DurableFolder::names() const
{
    std::vector<std::string> out;
    std::error_code ec;
    std::filesystem::directory_iterator it(folder_, ec), end;
    for (; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (isValidName(name))
            out.push_back(std::move(name));
    }
    std::sort(out.begin(), out.end());
    return out;
}

DurableFolder::Claim DurableFolder::claim(std::string& error)
{
    if (claimFd_ >= 0)
        return Claim::Held;
    std::error_code ec;
    std::filesystem::create_directories(folder_, ec);
    if (ec) {
        error = "cannot create " + folder_.string() + ": " + ec.message();
        return Claim::Failed;
    }
    const int fd = ::open(folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open " + folder_.string() + ": " + errnoText();
        return Claim::Failed;
    }
    // The system lets the lock go with the process, however it ends.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        const bool inUse = errno == EWOULDBLOCK;
        error = inUse ? folder_.string() + " is in use by another process" : "cannot lock " + folder_.string() + ": " + errnoText();
        ::close(fd);
        return inUse ? Claim::InUse : Claim::Failed;
    }
    claimFd_ = fd;
    return Claim::Held;
}

DurableFolder::Hold::Hold(const DurableFolder& folder)
{
    if (folder.claimed())
        return; // no other process may touch it anyway
    std::error_code ec;
    std::filesystem::create_directories(folder.folder_, ec);
    fd_ = ::open(folder.folder_.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd_ < 0)
        return;
    // Another process holds it only while it writes one small file; one that is stuck does not
    // stop this one for long, which then goes ahead as it would without holds.
    for (int attempt = 0; attempt < 100; ++attempt) {
        if (::flock(fd_, LOCK_EX | LOCK_NB) == 0)
            return;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
}

DurableFolder::Hold::~Hold()
{
    if (fd_ >= 0)
        ::close(fd_);
}

} // namespace gloam
