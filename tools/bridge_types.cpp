// tools/bridge_types.cpp: writes the TypeScript description of the commands (typescript_interface) to the
// file named by its one argument, or to standard output.
#include <fstream>
#include <iostream>

#include "core/bridge/command_table.h"
#include "shell/common/shell_commands.h"
#include "tools/typescript_interface.h"

int main(int argc, char** argv)
{
    auto text = pellora::typescript_interface(pellora::command_table(), pellora::shell_commands());
    if (!text) {
        std::cerr << text.error() << "\n";
        return 1;
    }
    if (argc < 2) {
        std::cout << *text;
        return 0;
    }
    std::ofstream out(argv[1], std::ios::binary | std::ios::trunc);
    out << *text;
    out.close();
    if (!out) {
        std::cerr << "Failed to write " << argv[1] << "\n";
        return 1;
    }
    return 0;
}
