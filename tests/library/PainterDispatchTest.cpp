/*
 * Drives the Painter through IDispatch as a script engine would: names are resolved to ids, then
 * members are run by id. The fixture makes a fresh Painter for each test, and CallMember sends the
 * arguments and collects the result, exception record and argument index. Two kinds of failure are
 * kept apart: calls refused while their arguments are being checked, and members that ran and
 * failed, which come back as DISP_E_EXCEPTION with the real status in the record.
 */
#include "LibraryTestSupport.h"
#include "platform/ole/ErrorInfo.h"
#include "platform/ole/SafeArray.h"
#include "platform/ole/TypeInfo.h"
#include "platform/vcl/SysUtils.h"

namespace {

constexpr WORD Method = DISPATCH_METHOD;
constexpr WORD Get = DISPATCH_PROPERTYGET;
constexpr WORD Put = DISPATCH_PROPERTYPUT;

class PainterDispatch : public testing::Test {
protected:
    void SetUp() override { Painter = NewPainter(); }
    // Painter stays null if creation failed in SetUp, and TearDown runs even then.
    void TearDown() override {
        if (Painter != nullptr) Painter->Release();
    }
    DISPID IdOf(const std::u16string& name) {
        // GetIDsOfNames takes pointers to writable characters, so the constant name is copied
        // first.
        std::u16string text = name;
        LPOLESTR names[] = {text.data()};
        DISPID id = 0;
        EXPECT_EQ(Painter->GetIDsOfNames(IID_NULL, names, 1, 0, &id), S_OK) << Utf8FromUtf16(name);
        return id;
    }
    IDispatch* Painter = nullptr;
};

// Swaps the case of every letter, so LineTo becomes lINEtO. This catches a lookup that handles
// only the declared, lower and upper forms.
std::string Flipped(std::string name) {
    for (char& c : name) c = char(std::isupper(static_cast<unsigned char>(c)) ? std::tolower(c) : std::toupper(c));
    return name;
}

TEST_F(PainterDispatch, EveryMemberNameResolvesInAnyCase) {
    // Names and ids come from the library's own table, so a member added there is tested without a
    // change here.
    const TInterfaceDesc& itf = VtTypeLibrary->Interfaces[0];
    for (size_t i = 0; i < itf.FuncCount; ++i) {
        const TFuncDesc& func = itf.Funcs[i];
        for (const std::string& name : {std::string(func.Name), AnsiLowerCase(func.Name), AnsiUpperCase(func.Name),
                                        Flipped(func.Name)}) {
            EXPECT_EQ(IdOf(Utf16FromUtf8(name)), func.MemberId) << name;
        }
    }
    // Fixed numbers as well: the loop compares the table with itself and would not notice an id
    // being renumbered, which breaks callers that bound to it earlier.
    EXPECT_EQ(IdOf(u"width"), 4);
    EXPECT_EQ(IdOf(u"version"), 23);
}

TEST_F(PainterDispatch, ArgumentNamesResolveToTheirPositions) {
    // The first name is the member and the rest are its parameters. A parameter's id is its
    // position counted from zero, so SIZE is the third and style the sixth.
    std::u16string member = u"textout", second = u"SIZE", third = u"style", fourth = u"nothing";
    LPOLESTR names[] = {member.data(), second.data(), third.data(), fourth.data()};
    DISPID ids[4] = {};
    // One unknown name fails the call as a whole, yet the names that were found still get their
    // ids.
    EXPECT_EQ(Painter->GetIDsOfNames(IID_NULL, names, 4, 0, ids), DISP_E_UNKNOWNNAME);
    EXPECT_EQ(ids[0], 49);
    EXPECT_EQ(ids[1], 2);
    EXPECT_EQ(ids[2], 5);
    EXPECT_EQ(ids[3], DISPID_UNKNOWN);
}

TEST_F(PainterDispatch, VersionIsReadWithoutAnImage) {
    TScriptCall call;
    // Method and property get are passed together because script syntax cannot tell a call without
    // arguments from a read.
    CallMember(call, Painter, 23, Method | Get, {});
    ASSERT_EQ(call.Status, S_OK);
    ASSERT_EQ(call.Result.Get().vt, VT_BSTR);
    EXPECT_EQ(AnsiFromBstr(call.Result.Get().bstrVal), "Tessaline 1.1");
}

TEST_F(PainterDispatch, UnknownMemberAndTypeInfoIndex) {
    TScriptCall call;
    // No member has id 52, so the call is refused before anything runs.
    CallMember(call, Painter, 52, Method | Get, {});
    EXPECT_EQ(call.Status, DISP_E_MEMBERNOTFOUND);
    ITypeInfo* info = nullptr;
    // There is one type description, at index 0, so 1 is already out of range.
    EXPECT_EQ(Painter->GetTypeInfo(1, 0, &info), DISP_E_BADINDEX);
    UINT count = 0;
    EXPECT_EQ(Painter->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    ASSERT_EQ(Painter->GetTypeInfo(0, 0, &info), S_OK);
    BSTR name = nullptr, help = nullptr;
    ASSERT_EQ(info->GetDocumentation(MEMBERID_NIL, &name, &help, nullptr, nullptr), S_OK);
    EXPECT_EQ(OleString(name).Ansi(), "IPainter");
    EXPECT_EQ(OleString(help).Ansi(), "Dispatch interface for Painter Object");
    info->Release();
}

// One refused call and the answer expected for it.
struct TBadCall {
    const char* Name;
    DISPID Id;
    WORD Flags;
    // A function rather than a ready list, because CallMember clears the arguments it is given.
    // Each run thus builds its own strings.
    std::vector<VARIANT> (*Args)();
    std::vector<DISPID> Named;
    HRESULT Status;
    // Index into the reversed argument list, or 999 where Invoke must not set it.
    UINT ArgErr;
};

// Adds the parameter to the fixture, so these cases get a fresh Painter too.
class PainterBadCalls : public PainterDispatch, public testing::WithParamInterface<TBadCall> {};

TEST_P(PainterBadCalls, FailAsTheAutomationLayerReports) {
    TScriptCall call;
    CallMember(call, Painter, GetParam().Id, GetParam().Flags, GetParam().Args(), GetParam().Named);
    EXPECT_EQ(call.Status, GetParam().Status);
    EXPECT_EQ(call.ArgErr, GetParam().ArgErr);
}

// Argument indexes count from the last argument: MoveToText has its bad value first of two and
// reports 1, LineToOverflow has it last and reports 0. Errors about the number or naming of
// arguments concern no single one and leave 999. A property put must name its value
// DISPID_PROPERTYPUT, so id 7 is refused. ClipRect can be read but has no writer, which counts as
// member not found.
INSTANTIATE_TEST_SUITE_P(
    Cases, PainterBadCalls,
    testing::Values(
        TBadCall{"CreateImageTooMany", 3, Method, [] { return std::vector{IntArg(1), IntArg(2), IntArg(3)}; }, {},
                 DISP_E_BADPARAMCOUNT, 999},
        TBadCall{"MoveToMissingY", 27, Method, [] { return std::vector{IntArg(1)}; }, {}, DISP_E_PARAMNOTOPTIONAL, 999},
        TBadCall{"MoveToText", 27, Method, [] { return std::vector{TextArg("ten"), IntArg(1)}; }, {},
                 DISP_E_TYPEMISMATCH, 1},
        TBadCall{"LineToOverflow", 28, Method, [] { return std::vector{IntArg(1), TextArg("&H80000000")}; }, {},
                 DISP_E_OVERFLOW, 0},
        TBadCall{"WidthNamedWrongly", 4, Put, [] { return std::vector{IntArg(10)}; }, {7}, DISP_E_NONAMEDARGS, 999},
        TBadCall{"MethodWithNamedArgs", 27, Method, [] { return std::vector{IntArg(1), IntArg(2)}; }, {0},
                 DISP_E_NONAMEDARGS, 999},
        TBadCall{"ClipRectIsReadOnly", 6, Put, [] { return std::vector{IntArg(1)}; }, {DISPID_PROPERTYPUT},
                 DISP_E_MEMBERNOTFOUND, 999},
        TBadCall{"FreeTakesNothing", 20, Method, [] { return std::vector{IntArg(1)}; }, {}, DISP_E_BADPARAMCOUNT, 999}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(PainterDispatch, MembersRunThroughInvoke) {
    TScriptCall create;
    // Sizes the image 200 by 100; the width read next shows that the arguments were put back in
    // script order.
    CallMember(create, Painter, IdOf(u"createimage"), Method, {IntArg(200), IntArg(100)});
    ASSERT_EQ(create.Status, S_OK);
    TScriptCall width;
    CallMember(width, Painter, IdOf(u"WIDTH"), Method | Get, {});
    ASSERT_EQ(width.Status, S_OK);
    EXPECT_EQ(width.Result.Get().vt, VT_I4);
    EXPECT_EQ(width.Result.Get().lVal, 200);
    // Omitted optional sizes arrive below zero and mean the defaults.
    TScriptCall defaults;
    // Replaces the first image, so the height of 300 read below is the default and not the earlier
    // 100.
    CallMember(defaults, Painter, 3, Method, {});
    ASSERT_EQ(defaults.Status, S_OK);
    TScriptCall height;
    CallMember(height, Painter, 5, Get, {});
    EXPECT_EQ(height.Result.Get().lVal, 300);
    // A put reaches the writer whether it comes as a put or as a put by reference.
    TScriptCall put;
    // The value is text on purpose: it has to be converted to the number 120 on its way to the
    // writer.
    CallMember(put, Painter, 4, DISPATCH_PROPERTYPUTREF, {TextArg("120")}, {DISPID_PROPERTYPUT});
    ASSERT_EQ(put.Status, S_OK);
    TScriptCall after;
    CallMember(after, Painter, 4, Get, {});
    EXPECT_EQ(after.Result.Get().lVal, 120);
}

TEST_F(PainterDispatch, FailingMemberCarriesItsStatusAndRecord) {
    // No image yet: the member fails without a record.
    TScriptCall noImage;
    CallMember(noImage, Painter, 4, Get, {});
    // Invoke reports only that the member failed; the member's own status is in scode.
    EXPECT_EQ(noImage.Status, DISP_E_EXCEPTION);
    EXPECT_EQ(noImage.Exception.scode, E_UNEXPECTED);
    EXPECT_EQ(AnsiFromBstr(noImage.Exception.bstrSource), "");
    EXPECT_EQ(AnsiFromBstr(noImage.Exception.bstrDescription), "");
    // A size the platform cannot make fails with its message, from the ProgID.
    TScriptCall tooLarge;
    // The same status as without an image, but this time with a source and description, so callers
    // must read the record to tell the two apart.
    CallMember(tooLarge, Painter, 3, Method, {IntArg(65536), IntArg(10)});
    EXPECT_EQ(tooLarge.Status, DISP_E_EXCEPTION);
    EXPECT_EQ(tooLarge.Exception.scode, E_UNEXPECTED);
    EXPECT_EQ(AnsiFromBstr(tooLarge.Exception.bstrSource), "VorelTavi.Painter");
    EXPECT_EQ(AnsiFromBstr(tooLarge.Exception.bstrDescription), "Out of system resources");
}

TEST_F(PainterDispatch, ObjectInterfaces) {
    ISupportErrorInfo* support = nullptr;
    ASSERT_EQ(Painter->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&support)), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IPainter), S_OK);
    // S_FALSE is a regular answer meaning no, not an error.
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IClassFactory), S_FALSE);
    support->Release();
    IProvideClassInfo* provider = nullptr;
    ASSERT_EQ(Painter->QueryInterface(IID_IProvideClassInfo, reinterpret_cast<void**>(&provider)), S_OK);
    ITypeInfo* info = nullptr;
    // Class information describes the class, named Painter, whereas GetTypeInfo on the same object
    // describes its interface, IPainter.
    ASSERT_EQ(provider->GetClassInfo(&info), S_OK);
    BSTR name = nullptr, help = nullptr;
    info->GetDocumentation(MEMBERID_NIL, &name, &help, nullptr, nullptr);
    EXPECT_EQ(OleString(name).Ansi(), "Painter");
    EXPECT_EQ(OleString(help).Ansi(), "Painter Object");
    info->Release();
    provider->Release();
}

}  // namespace
