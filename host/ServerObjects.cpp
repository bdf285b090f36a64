/*
 * Implements the objects a page finds under its global names, and the buffer that collects its
 * output. A call takes two steps: Resolve turns a member name into an id, and Invoke runs the
 * member with that id, checking the call kind and argument count itself. Response and Err work
 * directly on a ResponseBuffer and an ErrorState that belong to the caller, so whatever a script
 * changes is visible there at once. Failures leave as ScriptException, while Response.End leaves
 * as PageEnded.
 */
#include "host/ServerObjects.h"
#include "host/Conversions.h"
#include "host/ScriptError.h"
#include "platform/ole/Com.h"
#include <filesystem>

namespace vthost {

// Text and binary data are appended to the same string, so the body keeps the order of the calls.
void ResponseBuffer::WriteText(std::string_view utf8) { FBody.append(utf8); }

void ResponseBuffer::WriteBytes(const uint8_t* data, size_t size) {
    FBody.append(reinterpret_cast<const char*>(data), size);
}

namespace {

// A host object knows its members by name; each call checks its own argument count.
class HostObject : public ScriptObject {
public:
    // `folded` must be written in lower case, because Resolve folds only the name it looks for and
    // then compares exactly.
    struct Member {
        const char* folded;
        int32_t id;
    };
    HostObject(std::string typeName, std::vector<Member> members)
        : FTypeName(std::move(typeName)), FMembers(std::move(members)) {}

    std::string TypeName() const override { return FTypeName; }

    int32_t Resolve(const std::string& name) override {
        const std::string folded = FoldName(name);
        for (const Member& member : FMembers)
            if (folded == member.folded) return member.id;
        // Passes the name as the script spelled it, not the folded copy, so the message shows the
        // script's own spelling.
        RaiseRuntime(ErrorNumber::NoSuchMember, name);
    }

protected:
    // An omitted argument still counts towards args.size(), so the first `min` are also checked
    // for being really given. Omitted ones after those pass, and the member has to test for them
    // itself.
    static void ExpectArguments(const std::vector<Argument>& args, size_t min, size_t max, const std::string& name) {
        if (args.size() < min || args.size() > max) RaiseRuntime(ErrorNumber::WrongArgumentCount, name);
        for (size_t i = 0; i < min; ++i)
            if (args[i].omitted) RaiseRuntime(ErrorNumber::ArgumentNotOptional, name);
    }
    // Get and Method are both let through, so a member works the same under either kind; only
    // assignments are refused.
    static void ExpectGet(CallKind kind, const std::string& name) {
        if (kind == CallKind::Put || kind == CallKind::PutRef) RaiseRuntime(ErrorNumber::NoSuchMember, name);
    }

private:
    std::string FTypeName;
    std::vector<Member> FMembers;
};

class ResponseObject final : public HostObject {
public:
    enum { Write = 1, BinaryWrite, ContentType, Clear, End };
    explicit ResponseObject(ResponseBuffer& response)
        : HostObject("IResponse", {{"write", Write}, {"binarywrite", BinaryWrite}, {"contenttype", ContentType},
                                   {"clear", Clear}, {"end", End}}),
          FResponse(response) {}

    Value Invoke(int32_t member, const std::string& name, CallKind kind, std::vector<Argument>& args,
                 const Value* putValue) override {
        // Handled ahead of ExpectGet because this is the one Response member that may be assigned.
        // The presence of putValue, not the kind, selects between setting and reading.
        if (member == ContentType) {
            ExpectArguments(args, 0, 0, name);
            if (putValue) FResponse.SetContentType(ToUtf8(*putValue));
            return putValue ? Value() : Value::Utf8(FResponse.ContentType());
        }
        ExpectGet(kind, name);
        switch (member) {
        case Write: {
            ExpectArguments(args, 1, 1, name);
            // Null writes nothing and is tested before the conversion to text is tried.
            const Value& text = args[0].Get();
            if (!text.IsNull()) FResponse.WriteText(ToUtf8(text));
            return Value();
        }
        case BinaryWrite:
            ExpectArguments(args, 1, 1, name);
            WriteBinary(args[0].Get());
            return Value();
        case Clear:
            ExpectArguments(args, 0, 0, name);
            FResponse.Clear();
            return Value();
        case End:
            ExpectArguments(args, 0, 0, name);
            // Thrown so that it unwinds out of whatever statement made the call. The buffer is not
            // touched, so output written before End stays in the body.
            throw PageEnded{};
        default:
            RaiseRuntime(ErrorNumber::NoSuchMember, name);
        }
    }

private:
    // Accepts arrays only; a string raises a type mismatch. A byte array is appended in one piece,
    // any other array element by element in storage order. If converting an element raises, the
    // bytes before it are already in the body.
    void WriteBinary(const Value& data) {
        if (!data.IsArray()) RaiseRuntime(ErrorNumber::TypeMismatch);
        const ArrayData& array = *data.AsArray();
        if (array.isBytes) {
            FResponse.WriteBytes(array.bytes.data(), array.bytes.size());
            return;
        }
        for (const Value& item : array.items) {
            const uint8_t byte = ToByte(item);
            FResponse.WriteBytes(&byte, 1);
        }
    }

    ResponseBuffer& FResponse;
};

class ErrObject final : public HostObject {
public:
    enum { Number = 1, Description, Source, Clear, Raise };
    explicit ErrObject(ErrorState& err)
        : HostObject("ErrObject", {{"number", Number}, {"description", Description}, {"source", Source},
                                   {"clear", Clear}, {"raise", Raise}}),
          FErr(err) {}

    // Lets a script use Err itself as a number, as in `If Err <> 0`.
    Value DefaultValue() override { return Value::Long(FErr.current.number); }

    Value Invoke(int32_t member, const std::string& name, CallKind kind, std::vector<Argument>& args,
                 const Value* putValue) override {
        // A reference into the shared state, so assigning to Err.Number and its like changes what
        // the caller's ErrorState holds.
        ScriptError& current = FErr.current;
        switch (member) {
        case Number:
            ExpectArguments(args, 0, 0, name);
            if (putValue) current.number = ToLong(*putValue);
            return putValue ? Value() : Value::Long(current.number);
        case Description:
            ExpectArguments(args, 0, 0, name);
            if (putValue) current.description = ToUtf8(*putValue);
            return putValue ? Value() : Value::Utf8(current.description);
        case Source:
            ExpectArguments(args, 0, 0, name);
            if (putValue) current.source = ToUtf8(*putValue);
            return putValue ? Value() : Value::Utf8(current.source);
        // The three properties have returned by now; only Clear and Raise go on, and neither can
        // be assigned.
        default: break;
        }
        ExpectGet(kind, name);
        if (member == Clear) {
            ExpectArguments(args, 0, 0, name);
            FErr.Clear();
            return Value();
        }
        // Raise(number[, source[, description[, helpfile[, helpcontext]]]])
        ExpectArguments(args, 1, 5, name);
        // Built as a separate error, so a bad argument that raises during conversion leaves the
        // current Err as it was.
        ScriptError raised;
        raised.number = ToLong(args[0].Get());
        if (raised.number == 0) RaiseRuntime(ErrorNumber::InvalidProcedureCall);
        // Both the count and the omitted flag matter: `Err.Raise 13, , "x"` has three arguments
        // with the second omitted, so it keeps the default source and takes "x" as description.
        // `Err.Raise 13` alone gets "Type mismatch".
        const bool hasSource = args.size() > 1 && !args[1].omitted;
        const bool hasDescription = args.size() > 2 && !args[2].omitted;
        raised.source = hasSource ? ToUtf8(args[1].Get()) : RuntimeSource;
        raised.description = hasDescription ? ToUtf8(args[2].Get()) : ErrorText(raised.number);
        throw ScriptException(std::move(raised));
    }

private:
    ErrorState& FErr;
};

class ServerObject final : public HostObject {
public:
    enum { CreateObject = 1, MapPath };
    ServerObject(ObjectCreator& creator, std::string pageFolder)
        : HostObject("IServer", {{"createobject", CreateObject}, {"mappath", MapPath}}),
          FCreator(creator), FPageFolder(std::move(pageFolder)) {}

    Value Invoke(int32_t member, const std::string& name, CallKind kind, std::vector<Argument>& args,
                 const Value*) override {
        ExpectGet(kind, name);
        // Both members take exactly one argument, so it is checked and converted before they part.
        ExpectArguments(args, 1, 1, name);
        const std::string text = ToUtf8(args[0].Get());
        if (member == CreateObject) return Value::Object(FCreator.CreateObject(text));
        return Value::Utf8(MapPagePath(FPageFolder, text));
    }

private:
    ObjectCreator& FCreator;
    std::string FPageFolder;
};

}  // namespace

std::string MapPagePath(const std::string& pageFolder, const std::string& path) {
    namespace fs = std::filesystem;
    // Backslashes are turned first so that the next loop strips leading ones of either kind. A
    // leading slash left in place would make `folder / relative` discard the folder. With folder
    // /site/app, `\img\a.png` becomes /site/app/img/a.png.
    std::string relative = path;
    for (char& c : relative)
        if (c == '\\') c = '/';
    // A leading slash names the page's folder as the root, as a site root would be.
    while (!relative.empty() && relative.front() == '/') relative.erase(0, 1);
    // The work is done on the text of the paths, so the target need not exist. Normalizing
    // resolves inner dots: `a/../b` stays inside and is accepted.
    const fs::path folder = fs::path(pageFolder).lexically_normal();
    const fs::path mapped = (folder / relative).lexically_normal();
    const fs::path inside = mapped.lexically_relative(folder);
    // Compares whole path components, not a string prefix. For folder /site/app, `../app2` maps to
    // /site/app2, whose relative form begins with "..", and is refused, while a file named `..x`
    // is accepted.
    if (inside.empty() || *inside.begin() == "..") {
        ScriptError error;
        error.number = E_FAIL;
        error.source = ServerObjectSource;
        error.description = "Server.MapPath: the path '" + path + "' leaves the page's folder";
        throw ScriptException(std::move(error));
    }
    std::string result = mapped.string();
    // An empty path maps to the folder with a slash at its end, which is removed here; the size
    // test keeps a bare "/" intact.
    if (result.size() > 1 && result.back() == '/') result.pop_back();
    return result;
}

// The keys are lower case, the form FoldName produces. The objects keep references to `response`,
// `err` and `creator`, so those three must outlive them; the folder is stored by value.
std::map<std::string, Value> MakeServerObjects(ResponseBuffer& response, ErrorState& err, ObjectCreator& creator,
                                               std::string pageFolder) {
    std::map<std::string, Value> objects;
    objects["response"] = Value::Object(std::make_shared<ResponseObject>(response));
    objects["err"] = Value::Object(std::make_shared<ErrObject>(err));
    objects["server"] = Value::Object(std::make_shared<ServerObject>(creator, std::move(pageFolder)));
    return objects;
}

}  // namespace vthost
