// Parses a whole page before anything runs, so that a syntax error runs nothing.
#pragma once
#include "host/Ast.h"
#include <string_view>

namespace vthost {

// Raises a ScriptException with the compilation source, line and column on the first error.
Program ParsePage(std::string_view page);

}  // namespace vthost
