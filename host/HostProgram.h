// What vthost does for one command line: run a page and write its response, (un)register a library,
// or print a library's type library.
#pragma once
#include "host/CommandLine.h"
#include <iosfwd>

namespace vthost {

// Exit statuses.
inline constexpr int ExitSuccess = 0;
inline constexpr int ExitFailure = 1;
inline constexpr int ExitUsage = 2;

int RunHost(const CommandLine& line, std::ostream& out, std::ostream& err);

}  // namespace vthost
