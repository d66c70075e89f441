// Which SDL renderer the window draws with. Front end (frontends/desktop).
#include "frontends/desktop/renderer_choice.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>

namespace desktop {

bool glIsSoftwareOnly(SDL_Window* window) {
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return false;
    // SDL has libX11 loaded already (it loads it itself): ask that one, and never load another.
    void* x11 = dlopen("libX11.so.6", RTLD_LAZY | RTLD_NOLOAD);
    if (!x11) return false;
    using Query = int (*)(void*, const char*, int*, int*, int*);
    auto query = reinterpret_cast<Query>(dlsym(x11, "XQueryExtension"));
    bool software = false;
    if (query) {
        auto has = [&](const char* name) {
            int opcode = 0, event = 0, error = 0;
            return query(wm.info.x11.display, name, &opcode, &event, &error) != 0;
        };
        software = !has("DRI3") && !has("DRI2") && !has("NV-GLX");
    }
    dlclose(x11);
    return software;
}

SDL_Renderer* createRenderer(SDL_Window* window) {
    if (!glIsSoftwareOnly(window)) {
        if (SDL_Renderer* r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_PRESENTVSYNC))
            return r;
    }
    // SDL's software renderer presents through the window's surface; left to itself SDL would
    // make that surface a GL texture, loading GL after all.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    return SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
}

}  // namespace desktop
