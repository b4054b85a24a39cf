#pragma once

namespace datora {

// A function of a shared library that the program does not link but opens the first time it
// asks (dlopen), for libraries Qt's platform plugin loads anyway: every library linked to the
// program sits in the lookup scope of each of the Qt libraries' relocations at start-up, and
// each of its own imported symbols is bound then too. Null when the library or the function
// is missing. The library stays open for the rest of the program.
void* SharedLibraryFunction(const char* library, const char* name);

// The same with the function's own type, from its declaration in the library's header:
//   const auto connect = SharedFunction<decltype(xcb_connect)>("libxcb.so.1", "xcb_connect");
template <typename Function> Function* SharedFunction(const char* library, const char* name) {
    return reinterpret_cast<Function*>(SharedLibraryFunction(library, name));
}

} // namespace datora
