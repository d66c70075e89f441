// The desktop's browser opener: hands an https:// address to the desktop's URL handler
// (`xdg-open`), started directly with posix_spawnp, never through a shell. Front end (frontends/desktop).
//   [x] https:// only (checked by engine::BrowserOpener before anything starts)
//   [x] no shell: the address is one argument of the program   [x] children reaped, never waited on
#pragma once

#include <sys/types.h>
#include <functional>
#include <string>
#include <vector>

#include "platform/services.h"

namespace desktop {

class XdgBrowser final : public engine::BrowserOpener {
public:
    using LogFn = std::function<void(const std::string&)>;
    // `program` is looked up in PATH; tests pass a stand-in.
    explicit XdgBrowser(LogFn log, std::string program = "xdg-open");
    ~XdgBrowser() override;

    // Waits for every program started so far (tests); returns how many exited with status 0.
    int waitAll();

protected:
    void launch(const std::string& url) override;

private:
    void reap();  // collects children that already ended, without blocking

    LogFn log_;
    std::string program_;
    std::vector<pid_t> children_;
};

}  // namespace desktop
