// The host shell: loads libvoxa as the host would, lists what it registered and runs a session.
// Its command line and the session format are its usage text (voxa-host --help), printed from the
// tables the session's instructions are dispatched through.
#include "RoutingUI_VoxaAPI.hpp"
#include "Shell.hpp"
#include "control/hostsim.hpp"

#include <dlfcn.h>
#include <fstream>
#include <iostream>
#include <sstream>

using namespace voxa_shell;

int main(int argc, char** argv) {
    std::string library = std::string(VOXA_LIB_DIR) + "/libvoxa.so";
    std::string sessionPath;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            PrintUsage(std::cout);
            return 0;
        }
        if (arg == "--library") {
            if (i + 1 == argc) {
                std::cerr << "--library needs a path\n";
                PrintUsage(std::cerr);
                return 2;
            }
            library = argv[++i];
        } else if (arg.size() > 1 && arg[0] == '-') {
            std::cerr << arg << ": unknown option\n";
            PrintUsage(std::cerr);
            return 2;
        } else if (!sessionPath.empty()) {
            std::cerr << arg << ": one session at a time\n";
            PrintUsage(std::cerr);
            return 2;
        } else {
            sessionPath = arg;
        }
    }
    // Run without a session, the shell has nothing to do but say how it is used; the status
    // tells a script that nothing ran.
    if (sessionPath.empty()) {
        PrintUsage(std::cout);
        return 2;
    }
    std::ifstream session(sessionPath);
    if (!session) {
        std::cerr << sessionPath << ": cannot be read\n";
        return 2;
    }

    void* handle = dlopen(library.c_str(), RTLD_NOW | RTLD_GLOBAL);
    if (!handle) {
        std::cerr << "cannot load " << library << ": " << dlerror() << "\n";
        return 1;
    }
    hostsim::Host host;
    using InitModule = decltype(&VOXA_init_module);
    if (auto init = reinterpret_cast<InitModule>(dlsym(handle, "VOXA_init_module"))) {
        int version = 0;
        RoutingUI::VoxaAPI* api = init(&version);
        std::cout << "VOXA_init_module: interface version " << version << (api ? "" : ", no interface")
                  << "\n";
        // What the routing application does next with the interface object.
        if (api) {
            api->InitializeNavigatorsAndCallbacks();
            std::cout << "InitializeNavigatorsAndCallbacks: "
                      << Count(static_cast<int>(host.navigator().createFunctions().size()), "navigator rule")
                      << ", "
                      << Count(static_cast<int>(host.navigator().dropHandlers().size()), "drop handler")
                      << ", " << Count(static_cast<int>(host.subscriptions().size()), "event subscription")
                      << "\n";
        }
    } else {
        std::cout << "VOXA_init_module: not exported\n";
    }

    int status = 0;
    Session state(host);
    state.library = handle;
    try {
        status = RunSession(state, session);
    } catch (const SessionError& e) {
        std::cerr << sessionPath << ":" << e.line << ": " << e.message << "\n";
        status = 1;
    } catch (const std::exception& e) {
        std::cerr << sessionPath << ": " << e.what() << "\n";
        status = 1;
    }
    hostsim::Host::reset();
    dlclose(handle);
    return status;
}
