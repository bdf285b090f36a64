// The host's own objects: Server (CreateObject, MapPath), Response (Write, BinaryWrite, ContentType,
// Clear, End) and Err (Number, Description, Source, Clear, Raise).
#pragma once
#include "host/Interpreter.h"
#include <map>
#include <string>

namespace vthost {

// The response body, built up as the page runs.
class ResponseBuffer : public PageOutput {
public:
    void WriteText(std::string_view utf8) override;
    void WriteBytes(const uint8_t* data, size_t size);
    void Clear() { FBody.clear(); }
    const std::string& Body() const { return FBody; }
    const std::string& ContentType() const { return FContentType; }
    void SetContentType(std::string type) { FContentType = std::move(type); }

private:
    std::string FBody;
    std::string FContentType = "text/html";
};

// Makes the objects behind Server.CreateObject; failures are script errors (ScriptException).
class ObjectCreator {
public:
    virtual ~ObjectCreator() = default;
    virtual ObjectRef CreateObject(const std::string& progId) = 0;
};

inline constexpr const char* ServerObjectSource = "Server object";

// The global names Server, Response and Err, for the interpreter. `pageFolder` is the absolute folder of
// the page: MapPath does not leave it.
std::map<std::string, Value> MakeServerObjects(ResponseBuffer& response, ErrorState& err, ObjectCreator& creator,
                                               std::string pageFolder);

// Server.MapPath's rule, on its own: the absolute path for `path` inside `pageFolder`; raises the
// Server object's error for a path that leaves it.
std::string MapPagePath(const std::string& pageFolder, const std::string& path);

}  // namespace vthost
