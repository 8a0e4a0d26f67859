/*
 * Opens the first library in a list of names that loads and remembers the outcome. A success keeps
 * the handle for later lookups; a failure keeps its message, so later calls repeat it without
 * searching again.
 */
#include "platform/core/shared_library.h"

#include <dlfcn.h>

namespace gloam {

SharedLibrary::SharedLibrary(std::initializer_list<const char*> names) : names_(names.begin(), names.end()) {}

bool SharedLibrary::open(std::string& error)
{
    if (handle_)
        return true;
    if (!failure_.empty()) {
        error = failure_;
        return false;
    }
    std::string tried;
    for (const std::string& name : names_) {
        // Lazy binding resolves functions at their first call; local scope keeps the library's
        // symbols out of the lookups of libraries loaded later.
        handle_ = dlopen(name.c_str(), RTLD_LAZY | RTLD_LOCAL);
        if (handle_) {
            opened_ = name;
            return true;
        }
        const char* why = dlerror();
        tried += (tried.empty() ? "" : "; ") + (why ? std::string(why) : name);
    }
    failure_ = error = "cannot load " + tried;
    return false;
}

void* SharedLibrary::symbol(const char* name) const { return handle_ ? dlsym(handle_, name) : nullptr; }

} // namespace gloam
