// The command line of vthost:
//   vthost [--registry FILE] [-o FILE] [--headers] PAGE
//   vthost [--registry FILE] --regserver LIBRARY | --unregserver LIBRARY
//   vthost --typelib LIBRARY
// Options may come in any order.
#pragma once
#include <optional>
#include <string>
#include <vector>

namespace vthost {

struct CommandLine {
    enum class Action { RunPage, Register, Unregister, PrintTypeLib };
    Action action = Action::RunPage;
    std::string target;      // the page or the library
    std::string registry;    // empty: the platform's default
    std::string output;      // empty: standard output
    bool headers = false;
};

// Null for a usage error, with `problem` telling what is wrong.
std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& problem);

inline constexpr const char* UsageText =
    "usage: vthost [--registry FILE] [-o FILE] [--headers] PAGE\n"
    "       vthost [--registry FILE] --regserver LIBRARY\n"
    "       vthost [--registry FILE] --unregserver LIBRARY\n"
    "       vthost --typelib LIBRARY\n";

}  // namespace vthost
