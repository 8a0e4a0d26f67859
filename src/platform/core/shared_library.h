#pragma once
// A shared library opened when it is first needed, for what only some runs use (the sound
// mixer, the PNG writer). Linked into the program, each would cost every run its loading and
// that of the dozens of libraries it pulls in, a headless stage's start among them. Once open,
// a library stays for the rest of the process.
#include <initializer_list>
#include <string>
#include <vector>

namespace gloam {

class SharedLibrary {
public:
    /// The first of `names` (file names the loader searches for) that opens is the one used.
    SharedLibrary(std::initializer_list<const char*> names);
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    /// Opens it the first time; false with error naming the library when none of the names opens.
    bool open(std::string& error);
    /// Looks a function up in the open library; false with error set when it lacks it.
    template <class F>
    bool find(const char* name, F*& out, std::string& error)
    {
        out = reinterpret_cast<F*>(symbol(name));
        if (!out)
            error = "the library " + opened_ + " has no " + name;
        return out != nullptr;
    }

private:
    void* symbol(const char* name) const;

    std::vector<std::string> names_;
    void* handle_ = nullptr;
    std::string opened_;
    std::string failure_;
};

} // namespace gloam
