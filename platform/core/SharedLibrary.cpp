#include "platform/core/SharedLibrary.h"

#include <dlfcn.h>

namespace datora {

void* SharedLibraryFunction(const char* library, const char* name) {
    // A library already loaded (by Qt's platform plugin, or an earlier call) is only counted
    // once more, not loaded again; its own symbols stay out of the global scope.
    void* handle = ::dlopen(library, RTLD_NOW | RTLD_LOCAL);
    return handle != nullptr ? ::dlsym(handle, name) : nullptr;
}

} // namespace datora
