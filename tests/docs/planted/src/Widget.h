// A stand-in source file for the documentation check's own test.
#pragma once
struct TWidget {
    void Paint();
};
// FLAVOUR=plain
