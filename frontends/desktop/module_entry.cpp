// The window module's one exported symbol: the table of what it offers (module.h). Front end
// (frontends/desktop).
#include "frontends/desktop/module.h"
#include "frontends/desktop/window.h"
#include "frontends/render/contact_sheet.h"
#include "frontends/render/renderer.h"

extern "C" __attribute__((visibility("default"))) const desktop::Module* escape_window_module() {
    static const desktop::Module module{
        desktop::playMain,
        render::screenshotMain,
        render::contactSheetMain,
        [](engine::Engine& engine, const std::string& file) { return render::writeScreenshot(engine, file); },
    };
    return &module;
}
