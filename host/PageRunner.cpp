#include "host/PageRunner.h"
#include "host/Interpreter.h"
#include "host/Parser.h"
#include <cstdio>
#include <functional>
#include <pthread.h>

namespace vthost {
namespace {

// Room for MaxCallDepth nested procedure calls with sanitizer-sized frames.
constexpr size_t PageStackSize = 512u * 1024u * 1024u;

// Runs `work` on a thread of its own with a large stack and waits for it; the page's objects are made,
// used and released on that one thread.
void RunOnLargeStack(const std::function<void()>& work) {
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setstacksize(&attributes, PageStackSize);
    pthread_t thread;
    auto entry = [](void* argument) -> void* {
        (*static_cast<const std::function<void()>*>(argument))();
        return nullptr;
    };
    const bool started = pthread_create(&thread, &attributes, entry, const_cast<std::function<void()>*>(&work)) == 0;
    pthread_attr_destroy(&attributes);
    if (started) pthread_join(thread, nullptr);
    else work();   // no thread to be had: run here, with the ordinary stack
}

}  // namespace

PageResult RunPage(std::string_view page, const std::string& pageFolder, ObjectCreator& creator) {
    PageResult result;
    RunOnLargeStack([&]() noexcept {
        ResponseBuffer response;
        try {
            Program program = ParsePage(page);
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
    });
    return result;
}

std::string FormatReport(const ScriptError& error, const std::string& pageName) {
    char code[16];
    std::snprintf(code, sizeof code, "%08x", error.ReportCode());
    std::string report = error.source + " error '" + code + "'\n" + error.description + "\n" + pageName +
                         ", line " + std::to_string(error.line);
    if (error.IsCompilation()) report += ", column " + std::to_string(error.column);
    return report + "\n";
}

}  // namespace vthost
