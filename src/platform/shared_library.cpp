/*
 * Turns a failed dlopen or dlsym into a FileFailure carrying the soname.
 */
#include "platform/shared_library.h"

#include <dlfcn.h>

#include "platform/failures.h"

SharedLibrary::SharedLibrary(const std::string& soname)
    : soname_(soname), handle_(::dlopen(soname.c_str(), RTLD_NOW | RTLD_LOCAL)) {
    // A throw here skips the destructor, so dlclose never gets a null handle.
    if (handle_ == nullptr) throw FileFailure("Bibliothek nicht installiert", soname_);
}

SharedLibrary::~SharedLibrary() { ::dlclose(handle_); }

void* SharedLibrary::address(const char* name) const {
    void* const found = ::dlsym(handle_, name);
    if (found == nullptr) throw FileFailure(std::string("Bibliothek ohne ") + name, soname_);
    return found;
}
