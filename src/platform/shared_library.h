#pragma once
// A shared library loaded when a feature first needs it rather than at every
// start of the program: the workbook libraries (libxlsxwriter, libzip and
// what they load in turn) cost a few milliseconds of loading and relocating,
// which every batch run would pay for two commands that use them.

#include <string>

class SharedLibrary {
public:
    // Loads the library by its soname; a FileFailure names it when it is
    // not installed.
    explicit SharedLibrary(const std::string& soname);
    ~SharedLibrary();
    SharedLibrary(const SharedLibrary&) = delete;
    SharedLibrary& operator=(const SharedLibrary&) = delete;

    // The library's function of that name, with the type its header gives.
    template <class Function>
    Function* function(const char* name) const {
        return reinterpret_cast<Function*>(address(name));
    }

private:
    void* address(const char* name) const;

    std::string soname_;
    void* handle_;
};

// A member of a table of library calls, named and typed as the library's
// header declares the function: `LIBRARY_CALL(library, zip_open);`.
#define LIBRARY_CALL(library, name) decltype(&::name) const name = (library).function<decltype(::name)>(#name)
