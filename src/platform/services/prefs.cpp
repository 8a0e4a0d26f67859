#include "platform/services/prefs.h"

#include "platform/core/log.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <system_error>

namespace gloam {
namespace {

bool isKeyChar(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '_'
        || c == '-';
}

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

// Writes and syncs the whole value; the error text is empty on success.
std::string writeSynced(const std::filesystem::path& path, std::string_view value)
{
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644));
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

Prefs::Prefs(std::filesystem::path folder) : folder_(std::move(folder)) { }

bool Prefs::isValidKey(std::string_view key)
{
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
    const std::filesystem::path path = pathOf(key);
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return {};
    std::ostringstream text;
    text << in.rdbuf();
    return in.bad() ? std::string() : std::move(text).str();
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
    temp += "~" + std::to_string(::getpid());
    std::string failure = writeSynced(temp, value);
    if (failure.empty() && std::rename(temp.c_str(), path.c_str()) != 0)
        failure = "cannot replace " + path.string() + ": " + errnoText();
    if (!failure.empty()) {
        std::filesystem::remove(temp, ec);
        log::warning("Preferences: " + failure);
        return false;
    }
    if (!syncFolder(folder_))
        log::warning("Preferences: cannot sync " + folder_.string() + ": " + errnoText());
    prefs_detail::stored(folder_);
    return true;
}

} // namespace gloam
