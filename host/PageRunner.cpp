/*
 * Runs a page and formats the report of a failed one. A script error or a failed allocation while
 * parsing or running becomes a field of the result instead of an exception.
 */
#include "host/PageRunner.h"
#include "host/Interpreter.h"
#include "host/Parser.h"
#include <cstdio>

namespace vthost {

PageResult RunPage(std::string_view page, const std::string& pageFolder, ObjectCreator& creator) {
    PageResult result;
    {
        // Declared outside the try, so that the output written before a failure can still be read
        // after it.
        ResponseBuffer response;
        try {
            Program program = ParsePage(page);
            // Declared before the interpreter, which is destroyed first and so cannot outlive the
            // state handed to it.
            ErrorState err;
            Interpreter interpreter(program, response, err, MakeServerObjects(response, err, creator, pageFolder));
            interpreter.Run();
        } catch (const ScriptException& e) {
            result.error = e.Error();
        } catch (const std::bad_alloc&) {
            ScriptError error;
            error.number = ErrorNumber::OutOfMemory;
            error.source = RuntimeSource;
            error.description = ErrorText(ErrorNumber::OutOfMemory);
            result.error = error;
        }
        result.body = response.Body();
        result.contentType = response.ContentType();
    }
    return result;
}

std::string FormatReport(const ScriptError& error, const std::string& pageName) {
    char code[16];
    // Eight digits and the terminator fit the 16 bytes.
    std::snprintf(code, sizeof code, "%08x", error.ReportCode());
    std::string report = error.source + " error '" + code + "'\n" + error.description + "\n" + pageName +
                         ", line " + std::to_string(error.line);
    if (error.IsCompilation()) report += ", column " + std::to_string(error.column);
    return report + "\n";
}

}  // namespace vthost
