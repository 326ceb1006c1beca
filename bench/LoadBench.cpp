// Loading and unloading libvoxa (all its registrations) and creating a registered object by name.
#include "control/hostsim.hpp"

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <string>

namespace {

std::string LibraryPath(const char* name) { return std::string(VOXA_LIB_DIR) + "/" + name; }

void LoadAndUnloadLibrary(benchmark::State& state) {
    const std::string path = LibraryPath("libvoxa.so");
    for (auto _ : state) {
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            state.SkipWithError(dlerror());
            return;
        }
        dlclose(handle);
    }
}
BENCHMARK(LoadAndUnloadLibrary);

// A block with fifteen attributes of every common kind: the object model's creation and
// storage set-up, then its deletion.
void CreateRegisteredObjectByName(benchmark::State& state) {
    void* handle = dlopen(LibraryPath("libvoxa.so").c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!handle) {
        state.SkipWithError(dlerror());
        return;
    }
    {
        hostsim::Host host;
        for (auto _ : state) {
            Velt::OM::Object* object = Velt::OM::CreateObjectByName("Velt::RoutingUI::PathStockPreference");
            benchmark::DoNotOptimize(object);
            Velt::OM::DeleteObject(object);
        }
    }
    dlclose(handle);
}
BENCHMARK(CreateRegisteredObjectByName);

} // namespace

BENCHMARK_MAIN();
