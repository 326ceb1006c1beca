// The library loaded as the host loads it, for the length of one benchmark: a library that does
// not load skips the benchmark with the loader's message. Declared before the host it serves, it
// is closed after that host has ended.
#pragma once

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <string>

class LoadedLibrary {
public:
    explicit LoadedLibrary(benchmark::State& state) {
        const std::string library = std::string(VOXA_LIB_DIR) + "/libvoxa.so";
        m_handle = dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL);
        if (!m_handle)
            state.SkipWithError(dlerror());
    }
    ~LoadedLibrary() {
        if (m_handle)
            dlclose(m_handle);
    }
    LoadedLibrary(const LoadedLibrary&) = delete;
    LoadedLibrary& operator=(const LoadedLibrary&) = delete;
    explicit operator bool() const { return m_handle != nullptr; }

private:
    void* m_handle = nullptr;
};
