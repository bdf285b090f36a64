// The ODL-style text of a type library (layout in TypeInfo.h).
#include "platform/ole/TypeInfo.h"
#include "platform/vcl/SysUtils.h"

namespace {

// Puts a backslash before each quote and backslash, so a"b comes out as "a\"b". The text must not
// be null; callers test for that first.
std::string Quoted(const char* text) {
    std::string out = "\"";
    for (const char* c = text; *c != 0; ++c) {
        if (*c == '"' || *c == '\\') out += '\\';
        out += *c;
    }
    return out + "\"";
}

// Cuts the first and last character, the braces around the GUID text, because the uuid attribute
// is written without them.
std::string Uuid(REFGUID guid) {
    const std::string text = GUIDToString(guid);
    return "uuid(" + text.substr(1, text.size() - 2) + ")";
}

const char* TypeName(TParamType type) {
    switch (type) {
    case TParamType::I4: return "long";
    case TParamType::BSTR: return "BSTR";
    case TParamType::VARIANT: return "VARIANT";
    }
    return "?";
}

// Gives, for example, "[in] long Index", or "[out, retval] BSTR* Value" when pointer is set. A
// parameter without a name ends after its type.
std::string Argument(const char* flags, const TParamDesc& param, bool pointer) {
    std::string text = std::string("[") + flags + "] " + TypeName(param.Type) + (pointer ? "*" : "");
    if (param.Name != nullptr) text += std::string(" ") + param.Name;
    return text;
}

// Builds one declaration. A property getter with member id 3, no parameters and a BSTR result
// named Value gives "[id(3), propget] HRESULT Caption([out, retval] BSTR* Value);" if its name is
// Caption.
std::string FunctionLine(const TFuncDesc& func) {
    std::string attributes = Format("id(%d)", int(func.MemberId));
    if (func.Kind == ikPropertyGet) attributes += ", propget";
    if (func.Kind == ikPropertyPut) attributes += ", propput";
    if (func.HelpString != nullptr) attributes += ", helpstring(" + Quoted(func.HelpString) + ")";
    std::string arguments;
    for (size_t i = 0; i < func.ParamCount; ++i) {
        if (!arguments.empty()) arguments += ", ";
        arguments += Argument(func.Params[i].Optional ? "in, optional" : "in", func.Params[i], false);
    }
    // The declared return type is always HRESULT, so the logical result becomes a last parameter,
    // passed by pointer.
    if (func.Result != nullptr) {
        if (!arguments.empty()) arguments += ", ";
        arguments += Argument("out, retval", *func.Result, true);
    }
    return "[" + attributes + "] HRESULT " + func.Name + "(" + arguments + ");";
}

// Starts with its own comma and line break because it follows another attribute wherever it is
// used; a null help text therefore leaves no stray separator. An empty but non-null text still
// yields an attribute.
std::string HelpAttribute(const char* help) {
    return help == nullptr ? std::string() : ",\n  helpstring(" + Quoted(help) + ")";
}

}  // namespace

// Works from the library's own description tables, not through ITypeInfo calls, and returns an
// empty string for a library that has no such description. The version is decimal here, unlike in
// the registry keys: minor 10 is written "10", not "a".
std::string TypeLibToOdl(ITypeLib* lib) {
    const TTypeLibDesc* desc = TypeLibDescription(lib);
    if (desc == nullptr) return {};
    std::string text = "[\n  " + Uuid(desc->LibId) +
                       Format(",\n  version(%u.%u),\n  lcid(0x%04x)", unsigned(desc->MajorVersion),
                              unsigned(desc->MinorVersion), unsigned(desc->Lcid)) +
                       HelpAttribute(desc->HelpString) + "\n]\nlibrary " + desc->Name + "\n{\n";
    // Interfaces are written before classes, so a class can name a default interface that is
    // already declared above it.
    for (size_t i = 0; i < desc->InterfaceCount; ++i) {
        const TInterfaceDesc& itf = desc->Interfaces[i];
        std::string flags;
        // The two flags are tested separately, so an interface may carry both attributes, one or
        // neither.
        if (itf.TypeFlags & TYPEFLAG_FDUAL) flags += ",\n  dual";
        if (itf.TypeFlags & TYPEFLAG_FOLEAUTOMATION) flags += ",\n  oleautomation";
        text += "[\n  " + Uuid(itf.Iid) + HelpAttribute(itf.HelpString) + flags + "\n]\ninterface " + itf.Name +
                (itf.BaseName != nullptr ? std::string(" : ") + itf.BaseName : std::string()) + "\n{\n";
        for (size_t f = 0; f < itf.FuncCount; ++f) text += "  " + FunctionLine(itf.Funcs[f]) + "\n";
        text += "};\n";
    }
    for (size_t i = 0; i < desc->ClassCount; ++i) {
        const TCoClassDesc& cls = desc->Classes[i];
        text += "[\n  " + Uuid(cls.Clsid) + HelpAttribute(cls.HelpString) + "\n]\ncoclass " + cls.Name + "\n{\n";
        // A class without a default interface is still written, with an empty body.
        if (cls.DefaultInterface != nullptr)
            text += std::string("  [default] interface ") + cls.DefaultInterface->Name + ";\n";
        text += "};\n";
    }
    return text + "};\n";
}
