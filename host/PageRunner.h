// Runs one page from its text to its response: parse the whole page, then run it with the host's objects.
// The page runs on the calling thread: a component's objects live on the thread that made them, and a
// component started on a thread keeps that thread as its main thread.
#pragma once
#include "host/ScriptError.h"
#include "host/ServerObjects.h"
#include <optional>
#include <string>
#include <string_view>

namespace vthost {

struct PageResult {
    std::optional<ScriptError> error;   // set when the page failed; the body is then incomplete
    std::string body;
    std::string contentType;
};

PageResult RunPage(std::string_view page, const std::string& pageFolder, ObjectCreator& creator);

// The three-line report of a failed page:
//   <source> error '<code as 8 lower-case hexadecimal digits>'
//   <description>
//   <page>, line <n>[, column <c>]
std::string FormatReport(const ScriptError& error, const std::string& pageName);

}  // namespace vthost
