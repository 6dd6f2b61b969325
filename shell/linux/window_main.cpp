// The window program, which the command `pellora` starts: the options and links it hands over.
#include <string>
#include <vector>

#include "core/log.h"
#include "shell/common/pending_link.h"
#include "shell/desktop_app.h"

int main(int argc, char** argv)
{
    pellora::log::init_from_environment();
    pellora::DesktopOptions options;
    std::vector<std::string> rest;
    for (int i = 1; i < argc; ++i) {
        std::string const arg = argv[i];
        if (arg == "--automation")
            options.automation = true;
        else if (arg == "--dev")
            options.development = true;
        else
            rest.push_back(arg);
    }
    options.links = pellora::links_of_arguments(rest);
    return pellora::run_desktop_app(options);
}
