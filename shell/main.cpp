// The command `pellora`: the command line, and the links other programs hand over, answered without any
// window library; the window program is started only when a window is wanted.
#include <cerrno>
#include <iostream>
#include <string>
#include <unistd.h>
#include <vector>

#include "core/log.h"
#include "core/text.h"
#include "platform/link_handler.h"
#include "shell/cli.h"
#include "shell/common/app_identity.h"
#include "shell/common/pending_link.h"
#include "shell/link_clicks.h"
#include "shell/program_files.h"
#include "shell/rules_cli.h"

namespace {

// Printed for --help and -h. The text is kept by hand, so a new option or subcommand in main needs
// its line here as well.
constexpr char kUsage[] = R"(Usage: pellora [OPTION] [LINK...]
       pellora open PROFILE LINK
       pellora open --which LINK
       pellora rules list [--json]
       pellora rules add HOST PROFILE [--path PREFIX] [--private]
       pellora rules remove N
       pellora invoke COMMAND [JSON-ARGUMENTS]

Pellora manages web-browser profiles: its own profile library, the profiles the installed browsers
keep and those in folders you add; it starts the right browser on any of them. It also lists the
listening ports of local processes and ends them, and holds a set of small tools.

Without arguments it opens its window. Given web links, it opens each in the profile the first link
rule that takes it names, at once and without the window; for the others it asks in its window which
profile opens them (a Pellora already running is asked instead).

  open PROFILE LINK      start the profile (its name or id; a discovered profile's name or folder)
                         on the http or https link
  open --which LINK      print the rule and the profile the link would get, or that the window
                         would ask, without starting anything
  rules list [--json]    print the link rules, one a line in their order (each as JSON)
  rules add HOST PROFILE [--path PREFIX] [--private]
                         add a rule: links to HOST and its subdomains (under PREFIX) open in the
                         profile (in a private window)
  rules remove N         remove the N-th rule of the list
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

// Replaces this process with the window program, handing it the options and the links to ask about.
int start_window(std::vector<std::string> options, std::vector<pellora::PendingLink> const& links)
{
    // The window program is looked for relative to this program's own file, not through PATH or
    // the working folder. Without a known own path there is nothing to start from, and the message
    // below says "this program" instead of naming it.
    auto self = pellora::platform::own_executable();
    auto window = self ? pellora::window_program(*self) : std::nullopt;
    if (!window) {
        std::cerr << "pellora: the window program (pellora-window) is not installed beside "
                  << (self ? pellora::path_text(*self) : std::string("this program")) << "\n";
        return 1;
    }
    // By convention the first word is the program itself; the window's main starts reading at the
    // second.
    std::vector<std::string> words { window->string() };
    words.insert(words.end(), options.begin(), options.end());
    // Written in the form that the window program reads back with links_of_arguments, so a link's
    // note can travel with it.
    for (auto& argument : pellora::link_arguments(links))
        words.push_back(std::move(argument));
    // execv wants an array of writable char pointers that ends with a null. They point into the
    // strings of `words`, so `words` must not grow or change from here on.
    std::vector<char*> argv;
    for (auto& word : words)
        argv.push_back(word.data());
    argv.push_back(nullptr);
    ::execv(window->c_str(), argv.data());
    // Reached only when execv failed: on success this process has become the window program and
    // nothing below runs.
    std::cerr << "pellora: failed to start " << pellora::path_text(*window) << ": "
              << pellora::errno_text(errno) << "\n";
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    pellora::log::init_from_environment();
    // Without the program's name, so args[0] is the first word the user typed.
    std::vector<std::string> args(argv + 1, argv + argc);
    // A subcommand is recognised only as the first word, and all words after it are its own:
    // "pellora invoke --help" goes to run_invoke and does not print the usage above.
    if (!args.empty() && args[0] == "invoke")
        return pellora::run_invoke({ args.begin() + 1, args.end() }, std::cout, std::cerr);
    if (!args.empty() && args[0] == "open") {
        if (args.size() >= 2 && args[1] == "--which") {
            // Exactly one link must follow "--which"; a malformed line answers 2, as an unknown
            // option does below.
            if (args.size() != 3) {
                std::cerr << "usage: pellora open --which URL\n";
                return 2;
            }
            return pellora::run_which(args[2], std::cout, std::cerr);
        }
        return pellora::run_open({ args.begin() + 1, args.end() }, std::cerr);
    }
    if (!args.empty() && args[0] == "rules")
        return pellora::run_rules({ args.begin() + 1, args.end() }, std::cout, std::cerr);

    std::vector<std::string> options;
    std::vector<std::string> links;
    for (auto const& arg : args) {
        if (arg == "--help" || arg == "-h") {
            std::cout << kUsage;
            return 0;
        }
        if (arg == "--version" || arg == "-V") {
            std::cout << pellora::identity::kProductName << " " << pellora::identity::version() << "\n";
            return 0;
        }
        if (arg == "--automation" || arg == "--dev") {
            // Passed on unchanged; the window program's main knows the same two words.
            options.push_back(arg);
        } else if (!arg.starts_with("-")) {
            // Whatever does not begin with "-" counts as a link at this point, without a look at
            // its form.
            links.push_back(arg);
        } else {
            std::cerr << "pellora: unknown option " << arg << "\nTry 'pellora --help'.\n";
            return 2;
        }
    }
    std::vector<pellora::PendingLink> pending;
    // A click's path: the rules decide before any window library is loaded. A window driven by tests or
    // by the development server asks about every link.
    if (!links.empty() && options.empty()) {
        // Matters only when no link is left to ask about: otherwise the window program replaces
        // this process and the exit status is its own.
        int refused = 0;
        pending = pellora::open_links_by_rules(links, std::cerr, refused);
        // Nothing left to ask, so no window starts: 0 when no link was refused, 1 when at least
        // one was. A start without links does not come here but takes the branch below, where an
        // empty list still opens the window.
        if (pending.empty())
            return refused > 0 ? 1 : 0;
    } else {
        // No rule was consulted, so there is no note to hand over.
        for (auto const& link : links)
            pending.push_back({ link, std::nullopt });
    }
    return start_window(std::move(options), pending);
}
