// Loading and unloading libvoxa (all its registrations), with the routing application's first
// calls of its entry point and interface object, and creating a registered object by name.
#include "RoutingUI_VoxaAPI.hpp"
#include "control/hostsim.hpp"

#include <benchmark/benchmark.h>
#include <dlfcn.h>
#include <optional>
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

// What the routing application does with the library at the start of a session: loads it (every
// class registers), calls its entry point, initialises its navigators and event callbacks once, and
// at the end unloads it. The host's session starts after the load and ends (forgetting the
// subscriptions and rules, as the host does before an unload) outside the timing.
void LoadInitialiseAndUnloadLibrary(benchmark::State& state) {
    const std::string path = LibraryPath("libvoxa.so");
    for (auto _ : state) {
        void* handle = dlopen(path.c_str(), RTLD_NOW | RTLD_GLOBAL);
        if (!handle) {
            state.SkipWithError(dlerror());
            return;
        }
        auto init = reinterpret_cast<decltype(&VOXA_init_module)>(dlsym(handle, "VOXA_init_module"));
        if (!init) {
            dlclose(handle);
            state.SkipWithError("VOXA_init_module is not exported");
            return;
        }
        state.PauseTiming();
        std::optional<hostsim::Host> host(std::in_place);
        state.ResumeTiming();
        int version = 0;
        Velt::RoutingUI::VoxaAPI* api = init(&version);
        api->InitializeNavigatorsAndCallbacks();
        benchmark::DoNotOptimize(version);
        state.PauseTiming();
        host.reset();
        state.ResumeTiming();
        dlclose(handle);
    }
}
BENCHMARK(LoadInitialiseAndUnloadLibrary)->Unit(benchmark::kMicrosecond);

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
