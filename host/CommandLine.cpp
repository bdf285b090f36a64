/*
 * Walks the arguments once from left to right and fills a CommandLine, stopping at the first error
 * with its text in `problem`. One lambda takes the value after an option and moves the loop index
 * past it; the other builds on it to allow a single page or library. Whether the options fit the
 * chosen action is tested after the loop, because they may come before or after it.
 */
#include "host/CommandLine.h"

namespace vthost {

std::optional<CommandLine> ParseCommandLine(const std::vector<std::string>& args, std::string& problem) {
    CommandLine line;
    bool haveAction = false;
    bool haveRegistry = false, haveOutput = false;
    // The index comes by reference so that the loop skips the value taken here. A separate flag
    // records the option, so one given with an empty value still counts as given.
    auto takeValue = [&](size_t& i, std::string& into, bool& seen) {
        if (seen) {
            problem = args[i] + " given twice";
            return false;
        }
        if (i + 1 >= args.size()) {
            problem = args[i] + " needs a value";
            return false;
        }
        seen = true;
        // The next argument is taken whatever it looks like: "-o --headers" sets the output to
        // "--headers".
        into = args[++i];
        return true;
    };
    auto takeAction = [&](size_t& i, CommandLine::Action action) {
        if (haveAction) {
            problem = "more than one page or library given";
            return false;
        }
        haveAction = true;
        line.action = action;
        // A fresh flag is enough, since haveAction already rules out a second target.
        bool seen = false;
        return takeValue(i, line.target, seen);
    };
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        bool ok = true;
        if (arg == "--registry") ok = takeValue(i, line.registry, haveRegistry);
        else if (arg == "-o") ok = takeValue(i, line.output, haveOutput);
        else if (arg == "--headers") line.headers = true;
        else if (arg == "--regserver") ok = takeAction(i, CommandLine::Action::Register);
        else if (arg == "--unregserver") ok = takeAction(i, CommandLine::Action::Unregister);
        else if (arg == "--typelib") ok = takeAction(i, CommandLine::Action::PrintTypeLib);
        else if (arg.size() > 1 && arg[0] == '-') {
            // A lone "-" does not get here because of the size test; it is taken as the page name.
            problem = "unknown option " + arg;
            ok = false;
        } else if (haveAction) {
            problem = "more than one page or library given";
            ok = false;
        } else {
            haveAction = true;
            line.action = CommandLine::Action::RunPage;
            line.target = arg;
        }
        if (!ok) return std::nullopt;
    }
    // The second test catches a page or library given as an empty argument.
    if (!haveAction || line.target.empty()) {
        problem = "no page given";
        return std::nullopt;
    }
    const bool page = line.action == CommandLine::Action::RunPage;
    if (!page && (haveOutput || line.headers)) {
        problem = "-o and --headers go with a page only";
        return std::nullopt;
    }
    if (line.action == CommandLine::Action::PrintTypeLib && haveRegistry) {
        problem = "--typelib reads no registry";
        return std::nullopt;
    }
    return line;
}

}  // namespace vthost
