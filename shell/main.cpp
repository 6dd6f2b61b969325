// The program's entry: the desktop application, or one of its command-line forms.
#include <iostream>
#include <string>
#include <vector>

#include "core/log.h"
#include "shell/cli.h"
#include "shell/common/app_identity.h"
#include "shell/desktop_app.h"

namespace {

constexpr char kUsage[] = R"(Usage: pellora [OPTION] [LINK...]
       pellora open PROFILE LINK
       pellora invoke COMMAND [JSON-ARGUMENTS]

Pellora manages web-browser profiles: its own profile library, the profiles the installed browsers
keep and those in folders you add; it starts the right browser on any of them. It also lists the
listening ports of local processes and ends them, and holds a set of small tools.

Without arguments it opens its window. Given web links, it asks in its window which profile opens
each (a Pellora already running is asked instead).

  open PROFILE LINK      start the profile (its name or id; a discovered profile's name or folder)
                         on the http or https link
  invoke COMMAND [JSON]  run one command as the window would and print its JSON result
                         (exit status 0), or its error text on standard error (exit status 1)
  --dev                  load the interface from the development server (ng serve --port 4230)
  --automation           let a WebDriver session drive the window (end-to-end tests)
  --help                 show this help and exit
  --version              show the version and exit

Environment:
  PELLORA_LOG            error, warn, info, debug or trace: write diagnostics of that level to
                         standard error
)";

} // namespace

int main(int argc, char** argv)
{
    // Comes first so that every form of the program below logs at the level the environment asks
    // for.
    pellora::log::init_from_environment();
    std::vector<std::string> args(argv + 1, argv + argc);
    // The two subcommands are recognised only as the first argument and take all the rest
    // unparsed. In "pellora --dev open", the word "open" is therefore treated as a link.
    if (!args.empty() && args[0] == "invoke")
        return pellora::run_invoke({ args.begin() + 1, args.end() }, std::cout, std::cerr);
    if (!args.empty() && args[0] == "open")
        return pellora::run_open({ args.begin() + 1, args.end() }, std::cerr);

    pellora::DesktopOptions options;
    // Arguments are handled left to right and the first one that ends the program wins: "--help
    // --bogus" prints the help and returns 0, while "--bogus --help" returns 2. The window is
    // started only after the whole list has been accepted.
    for (auto const& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--version" || arg == "-V") {
            std::cout << pellora::identity::kProductName << " " << pellora::identity::version() << "\n";
            return 0;
        }
        if (arg == "--automation") {
            options.automation = true;
        } else if (arg == "--dev") {
            options.development = true;
        } else if (!arg.starts_with("-")) {
            // Anything without a leading dash is kept as a link, in the order given and without a
            // check of its form here.
            options.links.push_back(arg);
        } else {
            std::cerr << "pellora: unknown option " << arg << "\nTry 'pellora --help'.\n";
            // Status 2 marks a usage error, distinct from the 1 that the help text gives for a
            // failed command.
            return 2;
        }
    }
    return pellora::run_desktop_app(options);
}
