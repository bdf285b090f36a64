// The built-in functions and constants of the language (Len, Mid, CInt, UBound, vbCrLf, ...).
#pragma once
#include "host/Value.h"
#include <string>
#include <vector>

namespace vthost {

// State that built-ins keep between calls of one page.
struct BuiltinState {
    uint32_t rndSeed = 0x50000;   // the generator's documented start value
    float lastRnd = 0;
};

// Arguments arrive evaluated; a left-out one holds the omitted marker (IsOmitted).
using BuiltinFunction = Value (*)(BuiltinState&, std::vector<Value>&);

struct Builtin {
    int minArgs;
    int maxArgs;
    BuiltinFunction function;
};

// Null when `folded` (a lower-case name) is no built-in.
const Builtin* FindBuiltin(const std::string& folded);

}  // namespace vthost
