// Finding and loading the window module (module.h). Part of the executable, not of the module:
// it uses no SDL. Front end (frontends/desktop).
#include <dlfcn.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>
#include <system_error>
#include <vector>

#include "frontends/desktop/module.h"

namespace desktop {
namespace {

// The folders to look in, first first: the executable's own folder (a build tree keeps the
// module beside it), then the installed module folder relative to the installed executable's.
std::vector<std::filesystem::path> moduleFolders(const std::filesystem::path& self) {
    if (self.empty()) throw std::runtime_error("cannot find the window module: the game cannot tell where it was started from");
    const std::filesystem::path bin = self.parent_path();
    return {bin, (bin / ESCAPE_MODULE_DIR_FROM_BIN).lexically_normal()};
}

const Module& load(const std::filesystem::path& self) {
    std::string tried;
    for (const std::filesystem::path& folder : moduleFolders(self)) {
        const std::string file = (folder / kModuleFile).string();
        std::error_code absent;
        if (!std::filesystem::exists(file, absent)) {
            tried += "\n  " + file + ": not there";
            continue;
        }
        // RTLD_NOW: a module that does not fit this executable fails here, with the reason.
        void* handle = dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
        if (!handle) {
            tried += "\n  " + file + ": " + dlerror();
            continue;
        }
        using Entry = const Module* (*)();
        auto entry = reinterpret_cast<Entry>(dlsym(handle, kEntry));
        if (!entry) {
            tried += "\n  " + file + ": no " + kEntry;
            dlclose(handle);
            continue;
        }
        return *entry();  // kept loaded until the process ends
    }
    throw std::runtime_error(std::string("the window module ") + kModuleFile + " could not be loaded:" + tried);
}

}  // namespace

const Module& windowModule(const std::filesystem::path& executable) {
    static const Module& module = load(executable);
    return module;
}

}  // namespace desktop
