// SPDX-License-Identifier: MIT
#pragma once

#include <dlfcn.h>

#include <cstdio>
#include <cstdlib>

// The X11 glue defines some of the libraries' own functions in the
// executable, where the dynamic linker binds every library's calls to them;
// each hands the call on to this, the library's own definition, the next one
// after the executable's. The program links the libraries, so it is there;
// without it nothing could go on.
template <typename Function>
Function* libraryFunction(const char* name) {
    void* found = dlsym(RTLD_NEXT, name);
    if (found == nullptr) {
        std::fprintf(stderr, "kolvane: the libraries have no %s\n", name);
        std::_Exit(EXIT_FAILURE);
    }
    return reinterpret_cast<Function*>(found);
}
