// Runs page text in memory for the host tests.
#pragma once
#include "host/PageRunner.h"
#include "host/ScriptError.h"
#include <functional>
#include <ostream>
#include <string>

namespace vthost::testing {

// Creates objects through a function the test gives; without one, every ProgID is unknown.
class FakeCreator : public ObjectCreator {
public:
    std::function<ObjectRef(const std::string&)> make;
    ObjectRef CreateObject(const std::string& progId) override {
        if (make) return make(progId);
        RaiseRuntime(ErrorNumber::CannotCreateObject, progId);
    }
};

inline PageResult RunText(const std::string& page, ObjectCreator* creator = nullptr) {
    FakeCreator none;
    return RunPage(page, "/srv/pages", creator ? *creator : none);
}

// The body of a page that must succeed, or the report of its failure (so a failing test shows it).
inline std::string Output(const std::string& page, ObjectCreator* creator = nullptr) {
    const PageResult result = RunText(page, creator);
    if (result.error) return "FAILED: " + FormatReport(*result.error, "page");
    return result.body;
}

// Evaluates one expression.
inline std::string Eval(const std::string& expression) { return Output("<%= " + expression + " %>"); }

// One row of a table of expressions and the text each writes.
struct ExpressionCase {
    const char* expression;
    const char* expected;
};

inline void PrintTo(const ExpressionCase& c, std::ostream* os) { *os << c.expression; }

}  // namespace vthost::testing
