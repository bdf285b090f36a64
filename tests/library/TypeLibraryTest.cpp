/*
 * Checks the type library that describes the component: loading it from a file or from a
 * description in memory, refusing unusable input, reading it through ITypeLib and ITypeInfo, and
 * printing it as ODL. It also checks the factory's start-up errors and that each function entry
 * calls the right member. Faulty descriptions are made from shallow copies of VtTypeLibrary whose
 * pointers are redirected to changed local structures, so those locals must outlive every use of
 * the copy. References obtained from successful loads and lookups are released by hand.
 */
#include "LibraryTestSupport.h"
#include "painter/Painter.h"
#include "platform/ole/TypeInfo.h"
#include "platform/vcl/ComObj.h"
#include "RecordingPainter.h"
#include <fstream>

namespace {

// LoadTypeLib takes UTF-16 text, so the converted string is held in a local that lives until the
// call returns.
HRESULT LoadFrom(const std::string& path, ITypeLib** lib) {
    const std::u16string wide = Utf16FromUtf8(path);
    return LoadTypeLib(wide.c_str(), lib);
}

TEST(TypeLibrary, LoadsFromTheComponentFile) {
    ITypeLib* lib = nullptr;
    ASSERT_EQ(LoadFrom(ComponentPath(), &lib), S_OK);
    TLIBATTR* attr = nullptr;
    ASSERT_EQ(lib->GetLibAttr(&attr), S_OK);
    EXPECT_EQ(attr->guid, LIBID_VorelTavi);
    EXPECT_EQ(attr->wMajorVerNum, 1);
    EXPECT_EQ(attr->wMinorVerNum, 0);
    EXPECT_EQ(attr->lcid, 0x0409u);
    EXPECT_EQ(attr->syskind, SYS_WIN32);
    // Attribute structures go back through the object that handed them out, so this must come
    // before lib is released.
    lib->ReleaseTLibAttr(attr);
    BSTR name = nullptr, help = nullptr;
    // Index -1 asks for the documentation of the library itself, not of one of its types; the null
    // arguments skip the help context and help file.
    lib->GetDocumentation(-1, &name, &help, nullptr, nullptr);
    EXPECT_EQ(OleString(name).Ansi(), "VorelTavi");
    EXPECT_EQ(OleString(help).Ansi(), "VorelTavi Library");
    // The two types are the interface IPainter and the coclass Painter.
    EXPECT_EQ(lib->GetTypeInfoCount(), 2u);
    ITypeInfo* itf = nullptr;
    ASSERT_EQ(lib->GetTypeInfoOfGuid(IID_IPainter, &itf), S_OK);
    TYPEATTR* typeAttr = nullptr;
    itf->GetTypeAttr(&typeAttr);
    EXPECT_EQ(typeAttr->cFuncs, 65);
    // Masking first means that further flags do not fail the test; only these three must be set.
    EXPECT_EQ(typeAttr->wTypeFlags & (TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE),
              TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE);
    itf->ReleaseTypeAttr(typeAttr);
    itf->Release();
    lib->Release();
}

TEST(TypeLibrary, RefusesFilesWithoutADescription) {
    const std::string text = std::string(VT_BINARY_DIR) + "/not-a-library.so";
    std::ofstream(text) << "plain text";
    // Four ways to have no description: a library without one, a file that is plain text, a file
    // that does not exist, and an empty path.
    for (const std::string& path : {std::string(VT_BINARY_DIR) + "/libvtplatform.so", text,
                                    std::string(VT_BINARY_DIR) + "/missing.so", std::string()}) {
        // The pointer starts as a non-null dummy, so the check below proves that a failed load
        // writes null to it. It must never be dereferenced.
        ITypeLib* lib = reinterpret_cast<ITypeLib*>(1);
        EXPECT_EQ(LoadFrom(path, &lib), TYPE_E_CANTLOADLIBRARY) << path;
        EXPECT_EQ(lib, nullptr);
    }
}

TEST(TypeLibrary, RefusesDamagedDescriptions) {
    TTypeLibDesc badMagic = *VtTypeLibrary;
    // Flipping one bit is enough to make the magic number wrong whatever its value is.
    badMagic.Magic ^= 1;
    TTypeLibDesc badVersion = *VtTypeLibrary;
    badVersion.FormatVersion = TypeLibDescVersion + 1;
    // A function whose declared type differs from what its C++ function takes.
    TFuncDesc funcs[65];
    // The function table is copied because the change to entry 17 must not reach the shared
    // description that other tests use.
    std::copy(VtTypeLibrary->Interfaces[0].Funcs, VtTypeLibrary->Interfaces[0].Funcs + 65, funcs);
    const TParamDesc wrongType[] = {{nullptr, TParamType::BSTR, false}};
    // ParamCount stays as it was, so the type is the only thing that disagrees with the C++
    // function.
    funcs[17].Params = wrongType;   // PenWidth's writer takes an I4
    TInterfaceDesc itf = VtTypeLibrary->Interfaces[0];
    itf.Funcs = funcs;
    TTypeLibDesc wrongTypes = *VtTypeLibrary;
    wrongTypes.Interfaces = &itf;
    // The null entry checks that a missing description is refused with the same error as a damaged
    // one.
    const TTypeLibDesc* const damaged[] = {&badMagic, &badVersion, &wrongTypes, nullptr};
    for (const TTypeLibDesc* desc : damaged) {
        ITypeLib* lib = nullptr;
        EXPECT_EQ(LoadTypeLibFromDescription(desc, &lib), TYPE_E_CANTLOADLIBRARY);
    }
}

TEST(TypeLibrary, FunctionTableMatchesTheInterfaceOrder) {
    const TInterfaceDesc& itf = VtTypeLibrary->Interfaces[0];
    ASSERT_EQ(itf.FuncCount, 65);
    // The first seven entries of the function table belong to the base interfaces: three from
    // IUnknown and four from IDispatch.
    EXPECT_EQ(itf.FirstEntry, 7);
    ITypeLib* lib = nullptr;
    ASSERT_EQ(LoadTypeLibFromDescription(VtTypeLibrary, &lib), S_OK);
    ITypeInfo* info = nullptr;
    lib->GetTypeInfoOfGuid(IID_IPainter, &info);
    // Params includes the return value: entry 23 reads Jpg and has Quality and the result, so 2
    // parameters with 1 optional. Ids do not follow the table order, as entry 61 has id 23 right
    // after entry 60 with id 49, and a property's reader and writer share one id.
    struct {
        UINT Index;
        MEMBERID Id;
        INVOKEKIND Kind;
        short Params, Optional;
    } const cases[] = {
        {0, 3, INVOKE_FUNC, 2, 2},          {1, 4, INVOKE_PROPERTYGET, 1, 0}, {2, 4, INVOKE_PROPERTYPUT, 1, 0},
        {23, 16, INVOKE_PROPERTYGET, 2, 1}, {30, 24, INVOKE_FUNC, 2, 1},      {32, 26, INVOKE_FUNC, 4, 3},
        {58, 48, INVOKE_PROPERTYGET, 3, 0}, {59, 48, INVOKE_PROPERTYPUT, 3, 0}, {60, 49, INVOKE_FUNC, 6, 5},
        {61, 23, INVOKE_PROPERTYGET, 1, 0}, {64, 51, INVOKE_PROPERTYPUT, 1, 0},
    };
    for (const auto& c : cases) {
        FUNCDESC* desc = nullptr;
        ASSERT_EQ(info->GetFuncDesc(c.Index, &desc), S_OK);
        EXPECT_EQ(desc->memid, c.Id) << c.Index;
        EXPECT_EQ(desc->invkind, c.Kind) << c.Index;
        EXPECT_EQ(desc->cParams, c.Params) << c.Index;
        EXPECT_EQ(desc->cParamsOpt, c.Optional) << c.Index;
        // oVft is a byte offset: with 8-byte pointers entry 0 is at 7 * 8 = 56 and entry 64 at 71
        // * 8 = 568.
        EXPECT_EQ(desc->oVft, short((7 + c.Index) * sizeof(void*))) << c.Index;
        info->ReleaseFuncDesc(desc);
    }
    FUNCDESC* none = nullptr;
    // Indices run from 0 to 64, so 65 is the first one past the end.
    EXPECT_EQ(info->GetFuncDesc(65, &none), TYPE_E_ELEMENTNOTFOUND);
    info->Release();
    lib->Release();
}

TEST(TypeLibrary, OdlText) {
    ITypeLib* lib = nullptr;
    ASSERT_EQ(LoadFrom(ComponentPath(), &lib), S_OK);
    const std::string text = TypeLibToOdl(lib);
    // The text is a string of its own, so the library can go before the checks.
    lib->Release();
    // Compares everything before the interface's definition, which is the first match; the coclass
    // names the interface again further down.
    EXPECT_EQ(text.substr(0, text.find("interface IPainter")),
              "[\n"
              "  uuid(439CAD78-B809-4F5E-93AC-EC443413B68F),\n"
              "  version(1.0),\n"
              "  lcid(0x0409),\n"
              "  helpstring(\"VorelTavi Library\")\n"
              "]\n"
              "library VorelTavi\n"
              "{\n"
              "[\n"
              "  uuid(D6CCF947-1876-4D71-B482-AA29BB9CC1F3),\n"
              "  helpstring(\"Dispatch interface for Painter Object\"),\n"
              "  dual,\n"
              "  oleautomation\n"
              "]\n");
    const char* const lines[] = {
        "  [id(3), helpstring(\"Create a image canvas with Width and Height, the default size is 400x300.\")] "
        "HRESULT CreateImage([in, optional] long Width, [in, optional] long Height);\n",
        "  [id(4), propget, helpstring(\"Specifies the horizontal size of the image in pixels.\")] "
        "HRESULT Width([out, retval] long* Width);\n",
        "  [id(4), propput, helpstring(\"Specifies the horizontal size of the image in pixels.\")] "
        "HRESULT Width([in] long);\n",
        "  [id(16), propget, helpstring(\"The binary data of image in Jpeg format.\")] "
        "HRESULT Jpg([in, optional] long Quality, [out, retval] VARIANT* Value);\n",
        "  [id(22), propget, helpstring(\"Specifies the current drawing position of the Pen.  Read only.\")] "
        "HRESULT PenPos([out, retval] VARIANT* Position);\n",
        "  [id(43), propput, helpstring(\"Identifies the typeface of the font.\")] HRESULT FontName([in] BSTR);\n",
        "  [id(48), propput, helpstring(\"Specifies the color of the pixels in position to the point (X,Y). \")] "
        "HRESULT PixelColor([in] long x, [in] long y, [in] VARIANT);\n",
        "  [id(23), propget] HRESULT Version([out, retval] VARIANT* Value);\n",
        "interface IPainter : IDispatch\n{\n",
        "[\n  uuid(74465EA8-74DF-4467-B47E-3A4362D80EBB),\n  helpstring(\"Painter Object\")\n]\ncoclass Painter\n{\n"
        "  [default] interface IPainter;\n};\n};\n",
    };
    for (const char* line : lines) EXPECT_NE(text.find(line), std::string::npos) << line;
    size_t functions = 0;
    // Each function line has this text once, between its attributes and its name; parameter
    // attributes are followed by a type instead, so they are not counted.
    for (size_t at = text.find("] HRESULT "); at != std::string::npos; at = text.find("] HRESULT ", at + 1)) ++functions;
    EXPECT_EQ(functions, 65u);
    // Version stands between Textout and WriteRotatedText.
    EXPECT_LT(text.find("HRESULT Textout("), text.find("HRESULT Version("));
    EXPECT_LT(text.find("HRESULT Version("), text.find("HRESULT WriteRotatedText("));
}

// Start-up checks of the factory, over type libraries that lack what the class needs.
class FactoryChecks : public testing::Test {
protected:
    // Turns both outcomes into one string to compare: a summary of the factory when it starts, or
    // the error's message when its constructor throws.
    std::string StartupMessage(const TTypeLibDesc& desc) {
        ITypeLib* lib = nullptr;
        EXPECT_EQ(LoadTypeLibFromDescription(&desc, &lib), S_OK);
        TComServer server(lib, "/x/lib.so");
        // The local reference is given up before the factory is built, so lib must not be used
        // below this line.
        lib->Release();
        try {
            TAutoObjectFactory factory(server, "TPainter", &CreateComObjectOf<TPainter>, CLASS_Painter,
                                       ciMultiInstance, tmApartment);
            return "started; class " + factory.ClassName() + ", " + factory.Description() + ", " + factory.ProgID();
        } catch (const EOleError& failure) {
            return failure.Message();
        }
    }
};

TEST_F(FactoryChecks, ReportTheMissingPiece) {
    EXPECT_EQ(StartupMessage(*VtTypeLibrary), "started; class Painter, Painter Object, VorelTavi.Painter");

    TTypeLibDesc noClass = *VtTypeLibrary;
    // The class array is still there, but a count of zero hides it, so the lookup of CLASS_Painter
    // finds nothing.
    noClass.ClassCount = 0;
    EXPECT_EQ(StartupMessage(noClass), "Type information missing for class TPainter");

    TCoClassDesc noDefault = VtTypeLibrary->Classes[0];
    // The class is found this time, but it names no default interface.
    noDefault.DefaultInterface = nullptr;
    TTypeLibDesc withoutDefault = *VtTypeLibrary;
    withoutDefault.Classes = &noDefault;
    EXPECT_EQ(StartupMessage(withoutDefault), "Incorrect type information for class TPainter");

    TInterfaceDesc otherInterfaces[2] = {VtTypeLibrary->Interfaces[0], VtTypeLibrary->Interfaces[0]};
    // The second interface is a copy of IPainter under a different IID and name, so the
    // description is complete and only the identity is foreign.
    otherInterfaces[1].Iid = {0xABCDEF01, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    otherInterfaces[1].Name = "IOther";
    TCoClassDesc otherDefault = VtTypeLibrary->Classes[0];
    // Points into the same array that the library lists below, so the default interface is one the
    // library knows.
    otherDefault.DefaultInterface = &otherInterfaces[1];
    TTypeLibDesc withOther = *VtTypeLibrary;
    withOther.Interfaces = otherInterfaces;
    withOther.InterfaceCount = 2;
    withOther.Classes = &otherDefault;
    EXPECT_EQ(StartupMessage(withOther), "Dispatch interface missing from class TPainter");
}

}  // namespace

namespace {

// The C++ member a function of the description must reach: Get_/Set_ and the name for property
// readers and writers, the name itself for methods.
std::string MemberFor(const TFuncDesc& func) {
    if (func.Kind == ikPropertyGet) return std::string("Get_") + func.Name;
    if (func.Kind == ikPropertyPut) return std::string("Set_") + func.Name;
    return func.Name;
}

TEST(TypeLibrary, EveryThunkReachesTheMemberItNames) {
    const TInterfaceDesc& itf = VtTypeLibrary->Interfaces[0];
    for (size_t i = 0; i < itf.FuncCount; ++i) {
        const TFuncDesc& func = itf.Funcs[i];
        // A new recorder for each entry, so a thunk that calls nothing cannot pass on the name
        // left by the previous one.
        TRecordingPainter painter;
        VARIANT args[32];
        for (VARIANT& arg : args) VariantInit(&arg);
        for (size_t p = 0; p < func.ParamCount; ++p) {
            // Arguments get the type tag their parameter declares; those of other types stay
            // VT_EMPTY.
            if (func.Params[p].Type == TParamType::I4) args[p].vt = VT_I4;
            if (func.Params[p].Type == TParamType::BSTR) args[p].vt = VT_BSTR;
        }
        VARIANT result;
        VariantInit(&result);
        EXPECT_EQ(func.Thunk(static_cast<IPainter*>(&painter), args, &result), S_OK);
        // Entry 1 is the reader of Width and must reach Get_Width, entry 2 its writer and must
        // reach Set_Width. The message gives the position in the whole function table, hence the
        // 7.
        EXPECT_EQ(painter.Called, MemberFor(func)) << "entry " << (7 + i);
        VariantClear(&result);
    }
}

}  // namespace
