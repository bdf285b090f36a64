/*
 * Drives the test object's IDispatch as a script host would and checks what reaches the member and
 * what comes back. Invoke reverses the arguments, calls the target and gathers the status, result,
 * exception details and argument index in a TCall. The object notes the last call it received, so
 * a test compares the caller's view with the member's. Most cases share a fixture that keeps a
 * server alive around one target; the last two tests manage these themselves. Later tests cover
 * name lookup, type information, interface identity and object counting.
 */
#include "DispatchTestTarget.h"
#include "VariantTestSupport.h"
#include <gtest/gtest.h>
#include <vector>

namespace {

// Calls a member the way a script host does: arguments given in order, passed reversed.
struct TCall {
    HRESULT Status;
    OleVariant Result;
    EXCEPINFO Exception{};
    // Starts at a value that is no real argument index, so a test can tell whether the call wrote
    // one.
    UINT ArgErr = 12345;
    // The caller of IDispatch::Invoke owns the strings in EXCEPINFO, and SysFreeString accepts
    // null for those that were not set. A copied TCall would free them twice, which is why Invoke
    // hands it out through a unique_ptr.
    ~TCall() {
        SysFreeString(Exception.bstrSource);
        SysFreeString(Exception.bstrDescription);
        SysFreeString(Exception.bstrHelpFile);
    }
    std::string Source() const { return AnsiFromBstr(Exception.bstrSource); }
    std::string Description() const { return AnsiFromBstr(Exception.bstrDescription); }
};

// Each VARIANT is copied as a plain structure, so args still owns any text and must outlive the
// call. Named identifiers belong to the first entries of the reversed array: for {4, 7, "v"} with
// DISPID_PROPERTYPUT, the array is "v", 7, 4 and the name applies to "v".
std::unique_ptr<TCall> Invoke(IDispatch* target, DISPID id, WORD flags, std::vector<OleVariant> args,
                              std::vector<DISPID> named = {}) {
    std::vector<VARIANT> reversed;
    for (auto it = args.rbegin(); it != args.rend(); ++it) reversed.push_back(it->Get());
    DISPPARAMS params{reversed.data(), named.data(), UINT(reversed.size()), UINT(named.size())};
    auto call = std::make_unique<TCall>();
    call->Status = target->Invoke(id, IID_NULL, 0, flags, &params, &call->Result, &call->Exception, &call->ArgErr);
    return call;
}

// Server is a member and so exists before SetUp creates the target. TearDown releases the target
// before the server is destroyed. Reversing either order would leave the object without its server
// for part of its life.
class Dispatch : public testing::Test {
protected:
    void SetUp() override { Target = new TTestTarget; }
    void TearDown() override { Target->Release(); }
    TTestServer Server;
    TTestTarget* Target = nullptr;
};

constexpr WORD Method = DISPATCH_METHOD;
constexpr WORD Get = DISPATCH_PROPERTYGET;
constexpr WORD Put = DISPATCH_PROPERTYPUT;

struct TStatusCase {
    const char* Name;
    DISPID Id;
    WORD Flags;
    std::vector<OleVariant> Args;
    std::vector<DISPID> Named;
    HRESULT Status;
    UINT ArgErr;   // 12345: not set
};

// Takes the dispatch fixture and adds a table row, so every case starts with a fresh target whose
// LastCall is empty.
class DispatchStatus : public Dispatch, public testing::WithParamInterface<TStatusCase> {};

TEST_P(DispatchStatus, Reports) {
    const TStatusCase& c = GetParam();
    auto call = Invoke(Target, c.Id, c.Flags, c.Args, c.Named);
    EXPECT_EQ(call->Status, c.Status);
    EXPECT_EQ(call->ArgErr, c.ArgErr);
    // An empty LastCall shows that the arguments were refused before the member was entered, not
    // after it had done part of its work.
    if (FAILED(c.Status)) {
        EXPECT_EQ(Target->LastCall, "") << "the member must not run";
    }
}

// ArgErr counts in the reversed array. For ("abc", "a") the bad first argument has index 1, while
// a null as the second of two has index 0. Conversion errors and an omission marker given for a
// required argument set it; wrong counts, missing arguments and refused names leave 12345.
// PutMissingIndex gives two arguments where member 3 needs x, y and a value: the named one is the
// value, so y is missing.
INSTANTIATE_TEST_SUITE_P(
    Cases, DispatchStatus,
    testing::Values(
        TStatusCase{"UnknownMember", 99, Method, {}, {}, DISP_E_MEMBERNOTFOUND, 12345},
        TStatusCase{"TooManyArguments", 1, Method, {I4(1), Text("a"), I4(2), I4(3)}, {}, DISP_E_BADPARAMCOUNT, 12345},
        TStatusCase{"RequiredMissing", 1, Method, {I4(1)}, {}, DISP_E_PARAMNOTOPTIONAL, 12345},
        TStatusCase{"RequiredGivenAsMarker", 1, Method, {I4(1), Owned(MakeOmittedMarker())}, {},
                    DISP_E_PARAMNOTOPTIONAL, 0},
        TStatusCase{"NoArgumentsForRequired", 5, Method, {}, {}, DISP_E_PARAMNOTOPTIONAL, 12345},
        TStatusCase{"TextNotANumber", 1, Method, {Text("abc"), Text("a")}, {}, DISP_E_TYPEMISMATCH, 1},
        TStatusCase{"NumberOverflows", 1, Method, {Text("99999999999"), Text("a")}, {}, DISP_E_OVERFLOW, 1},
        TStatusCase{"NullToText", 1, Method, {I4(1), Owned(MakeVariant(VT_NULL))}, {}, DISP_E_TYPEMISMATCH, 0},
        TStatusCase{"RealOverflows", 2, Put, {R8(1e10)}, {DISPID_PROPERTYPUT}, DISP_E_OVERFLOW, 0},
        TStatusCase{"NamedArgumentOnMethod", 4, Method, {I4(1)}, {0}, DISP_E_NONAMEDARGS, 12345},
        TStatusCase{"PutValueNamedOnMethod", 4, Method, {I4(1)}, {DISPID_PROPERTYPUT}, DISP_E_NONAMEDARGS, 12345},
        TStatusCase{"OtherNamedOnPut", 2, Put, {I4(1)}, {1}, DISP_E_NONAMEDARGS, 12345},
        TStatusCase{"PropertyAsMethodOnly", 2, Method, {}, {}, DISP_E_MEMBERNOTFOUND, 12345},
        TStatusCase{"PutOfReadOnlyMember", 4, Put, {I4(1)}, {DISPID_PROPERTYPUT}, DISP_E_MEMBERNOTFOUND, 12345},
        TStatusCase{"PutWithoutValue", 2, Put, {}, {}, DISP_E_PARAMNOTOPTIONAL, 12345},
        TStatusCase{"PutWithTooManyIndices", 3, Put, {I4(1), I4(2), I4(3), I4(4)}, {DISPID_PROPERTYPUT},
                    DISP_E_BADPARAMCOUNT, 12345},
        TStatusCase{"PutMissingIndex", 3, Put, {I4(1), I4(3)}, {DISPID_PROPERTYPUT}, DISP_E_PARAMNOTOPTIONAL, 12345},
        TStatusCase{"NoFlags", 2, 0, {}, {}, DISP_E_MEMBERNOTFOUND, 12345}),
    [](const auto& info) { return std::string(info.param.Name); });

TEST_F(Dispatch, ArgumentsArriveConvertedInDeclarationOrder) {
    // The three arguments need three treatments: 2.5 is rounded to an integer, 42 is turned into
    // text, and the text for the VARIANT parameter passes through with its type unchanged.
    auto call = Invoke(Target, 1, Method, {R8(2.5), I4(42), Text("extra")});
    ASSERT_EQ(call->Status, S_OK);
    EXPECT_EQ(Target->LastInt, 2) << "half to even";
    EXPECT_EQ(Target->LastText, "42");
    EXPECT_EQ(Target->LastVariantType, VT_BSTR);
}

TEST_F(Dispatch, OmittedOptionalsArriveAsTheMarker) {
    // Size is an integer and cannot hold a marker, so an omitted one arrives as the number
    // DISP_E_PARAMNOTFOUND. Style is a VARIANT and arrives as VT_ERROR with that code. VT_EMPTY is
    // a value and not an omission: it becomes 0 for Size and stays VT_EMPTY for Style.
    struct {
        std::vector<OleVariant> Args;
        int32_t Size;
        VARTYPE StyleType;
    } const cases[] = {
        {{}, int32_t(DISP_E_PARAMNOTFOUND), VT_ERROR},
        {{Owned(MakeOmittedMarker())}, int32_t(DISP_E_PARAMNOTFOUND), VT_ERROR},
        {{Owned(MakeOmittedMarker()), Owned(MakeOmittedMarker())}, int32_t(DISP_E_PARAMNOTFOUND), VT_ERROR},
        {{I4(7)}, 7, VT_ERROR},
        {{Owned(MakeVariant(VT_EMPTY)), Owned(MakeVariant(VT_EMPTY))}, 0, VT_EMPTY},
        {{I4(7), I4(8)}, 7, VT_I4},
    };
    for (const auto& c : cases) {
        auto call = Invoke(Target, 4, Method, c.Args);
        ASSERT_EQ(call->Status, S_OK);
        EXPECT_EQ(Target->LastInt, c.Size);
        EXPECT_EQ(Target->LastVariantType, c.StyleType);
        // The code is meaningful only for VT_ERROR; the target stores 0 for other types.
        if (c.StyleType == VT_ERROR) {
            EXPECT_EQ(Target->LastVariantCode, DISP_E_PARAMNOTFOUND);
        }
    }
    // The method's own optional VARIANT argument too.
    auto call = Invoke(Target, 1, Method, {I4(1), Text("a")});
    ASSERT_EQ(call->Status, S_OK);
    EXPECT_EQ(Target->LastVariantType, VT_ERROR);
    EXPECT_EQ(Target->LastVariantCode, DISP_E_PARAMNOTFOUND);
}

TEST_F(Dispatch, ReferencesAreLookedThrough) {
    int32_t count = 5;
    OleString name("by ref");
    // VT_BYREF | VT_BSTR points at a BSTR variable, not at the characters, so the pointer needs a
    // variable of its own. name remains the owner of the text.
    BSTR nameValue = name.Get();
    OleVariant inner = R8(1.5);
    VARIANT countRef = MakeVariant(VARTYPE(VT_BYREF | VT_I4));
    countRef.plVal = &count;
    VARIANT nameRef = MakeVariant(VARTYPE(VT_BYREF | VT_BSTR));
    nameRef.pbstrVal = &nameValue;
    VARIANT extraRef = MakeVariant(VARTYPE(VT_BYREF | VT_VARIANT));
    extraRef.pvarVal = &inner.Get();
    // The array is built by hand, last argument first, because these VARIANTs point at locals that
    // the test inspects afterwards.
    std::vector<VARIANT> reversed = {extraRef, nameRef, countRef};
    DISPPARAMS params{reversed.data(), nullptr, 3, 0};
    // The result, exception and argument index pointers are all optional, so null must be accepted
    // for each.
    ASSERT_EQ(Target->Invoke(1, IID_NULL, 0, Method, &params, nullptr, nullptr, nullptr), S_OK);
    EXPECT_EQ(Target->LastInt, 5);
    EXPECT_EQ(Target->LastText, "by ref");
    // The reference is resolved before the member runs: it sees VT_R8 and not VT_BYREF |
    // VT_VARIANT.
    EXPECT_EQ(Target->LastVariantType, VT_R8);
    EXPECT_EQ(name.Ansi(), "by ref") << "the caller's text is not taken";
}

TEST_F(Dispatch, FlagsChooseBetweenReaderWriterAndMethod) {
    // When Method and Get are both set, a getter wins: member 2 and member 7 both reach theirs.
    // Get alone also reaches a plain method, as with member 4, which has no getter. Method alone
    // picks the method of member 7, and a put by reference goes to the ordinary setter.
    struct {
        DISPID Id;
        WORD Flags;
        std::vector<OleVariant> Args;
        const char* Reached;
    } const cases[] = {
        {2, Get, {}, "Get_Number"},
        {2, Method | Get, {}, "Get_Number"},
        {2, Put, {I4(3)}, "Set_Number"},
        {2, DISPATCH_PROPERTYPUTREF, {I4(3)}, "Set_Number"},
        {4, Get, {}, "Optionals"},
        {7, Get, {}, "Get_Both"},
        {7, Method | Get, {}, "Get_Both"},
        {7, Method, {}, "Both"},
        {3, Get, {I4(1), I4(2)}, "Get_Cell"},
        {3, Put, {I4(1), I4(2), Text("v")}, "Set_Cell"},
    };
    for (const auto& c : cases) {
        // Cleared for each row so that a name left by the row before cannot satisfy the check.
        Target->LastCall.clear();
        // Both kinds of put mark the value with DISPID_PROPERTYPUT; the other calls pass no names.
        auto call = Invoke(Target, c.Id, c.Flags, c.Args,
                           (c.Flags & (Put | DISPATCH_PROPERTYPUTREF)) ? std::vector<DISPID>{DISPID_PROPERTYPUT}
                                                                       : std::vector<DISPID>{});
        EXPECT_EQ(call->Status, S_OK) << c.Reached;
        EXPECT_EQ(Target->LastCall, c.Reached);
    }
}

TEST_F(Dispatch, PutIndicesAndValueKeepTheirPlaces) {
    auto call = Invoke(Target, 3, Put, {I4(4), I4(7), Text("v")}, {DISPID_PROPERTYPUT});
    ASSERT_EQ(call->Status, S_OK);
    // The target stores x * 100 + y, so 4 and 7 give 407; exchanged indices would give 704.
    EXPECT_EQ(Target->LastInt, 407);
    EXPECT_EQ(Target->LastVariantType, VT_BSTR);
    // A put whose value is not named is read the same way.
    call = Invoke(Target, 2, Put, {I4(9)});
    ASSERT_EQ(call->Status, S_OK);
    EXPECT_EQ(Target->Number, 9);
}

TEST_F(Dispatch, ResultsComeBackTyped) {
    Target->Number = -12;
    auto number = Invoke(Target, 2, Get, {});
    ASSERT_EQ(number->Status, S_OK);
    EXPECT_EQ(number->Result.Get().vt, VT_I4);
    EXPECT_EQ(number->Result.Get().lVal, -12);
    // Set_Text takes a BSTR, so the real 19.0 is converted to "19" on the way in, and the getter
    // then returns that text.
    Invoke(Target, 6, Put, {R8(19.0)}, {DISPID_PROPERTYPUT});
    auto text = Invoke(Target, 6, Get, {});
    ASSERT_EQ(text->Result.Get().vt, VT_BSTR);
    EXPECT_EQ(AnsiFromBstr(text->Result.Get().bstrVal), "19");
    auto cell = Invoke(Target, 3, Get, {I4(2), I4(5)});
    // The getter computes 2 * 100 + 5 = 205, which again shows the order of the indices.
    EXPECT_EQ(cell->Result.Get().lVal, 205);
    // No place for the result: it is dropped without a leak.
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXPECT_EQ(Target->Invoke(6, IID_NULL, 0, Get, &none, nullptr, nullptr, nullptr), S_OK);
}

TEST_F(Dispatch, FailingMemberBecomesAnExceptionWithItsRecord) {
    // Fail returns the status it is given, so E_FAIL goes in as an argument and must come out in
    // scode, while the call itself reports DISP_E_EXCEPTION.
    auto call = Invoke(Target, 5, Method, {I4(E_FAIL)});
    EXPECT_EQ(call->Status, DISP_E_EXCEPTION);
    EXPECT_EQ(call->Exception.scode, E_FAIL);
    EXPECT_EQ(call->Source(), "Test.Target");
    EXPECT_EQ(call->Description(), "It went wrong");
    // Without a record of the member's own, source and description are empty, even when a stale
    // record was pending before the call.
    ICreateErrorInfo* stale = nullptr;
    CreateErrorInfo(&stale);
    OleString text("stale");
    stale->SetDescription(text.Get());
    IErrorInfo* info = nullptr;
    stale->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info));
    // The thread's error slot keeps its own reference, so both local ones are released afterwards.
    SetErrorInfo(0, info);
    info->Release();
    stale->Release();
    // Zero makes Fail return E_UNEXPECTED without setting a record. The stale one must therefore
    // be dropped before the member runs, or its text would be reported as this failure's.
    auto bare = Invoke(Target, 5, Method, {I4(0)});
    EXPECT_EQ(bare->Status, DISP_E_EXCEPTION);
    EXPECT_EQ(bare->Exception.scode, E_UNEXPECTED);
    EXPECT_EQ(bare->Source(), "");
    EXPECT_EQ(bare->Description(), "");
    // Without exception information the status is the same.
    std::vector<VARIANT> args = {I4(E_FAIL).Detach()};
    DISPPARAMS params{args.data(), nullptr, 1, 0};
    EXPECT_EQ(Target->Invoke(5, IID_NULL, 0, Method, &params, nullptr, nullptr, nullptr), DISP_E_EXCEPTION);
}

TEST_F(Dispatch, NamesResolveWithoutRegardToCase) {
    // The first name is the member and the rest are its parameters, whose identifiers are their
    // positions from 0: for Method, Count is 0, Name 1 and Extra 2. An unknown parameter fails the
    // call but leaves the member's identifier filled in. An unknown member makes every entry
    // unknown, even Count, and the prefix "Numbe" matches nothing.
    struct {
        std::vector<std::u16string> Names;
        HRESULT Status;
        std::vector<DISPID> Ids;
    } const cases[] = {
        {{u"Method"}, S_OK, {1}},
        {{u"METHOD"}, S_OK, {1}},
        {{u"number"}, S_OK, {2}},
        {{u"nUmBeR"}, S_OK, {2}},
        {{u"Method", u"name", u"EXTRA", u"count"}, S_OK, {1, 1, 2, 0}},
        {{u"Cell", u"Y"}, S_OK, {3, 1}},
        {{u"Method", u"Missing"}, DISP_E_UNKNOWNNAME, {1, DISPID_UNKNOWN}},
        {{u"Nothing", u"Count"}, DISP_E_UNKNOWNNAME, {DISPID_UNKNOWN, DISPID_UNKNOWN}},
        {{u"Numbe"}, DISP_E_UNKNOWNNAME, {DISPID_UNKNOWN}},
        {{u"Num\u00E9ro"}, DISP_E_UNKNOWNNAME, {DISPID_UNKNOWN}},
    };
    for (const auto& c : cases) {
        // The interface takes pointers to writable text, so the names are copied. The pointers
        // lead into storage, which must not change while they are in use.
        std::vector<std::u16string> storage = c.Names;
        std::vector<LPOLESTR> names;
        for (auto& name : storage) names.push_back(name.data());
        // Filled with a value that no row expects, so an entry the call did not write is noticed.
        std::vector<DISPID> ids(names.size(), 777);
        EXPECT_EQ(Target->GetIDsOfNames(IID_NULL, names.data(), UINT(names.size()), 0, ids.data()), c.Status);
        EXPECT_EQ(ids, c.Ids);
    }
    LPOLESTR name = const_cast<LPOLESTR>(u"Method");
    DISPID id = 0;
    // The interface identifier is a reserved argument and has to be IID_NULL, even when the other
    // identifier is the object's own.
    EXPECT_EQ(Target->GetIDsOfNames(IID_ITestTarget, &name, 1, 0, &id), DISP_E_UNKNOWNINTERFACE);
}

TEST_F(Dispatch, TypeInformationOfTheObject) {
    UINT count = 0;
    ASSERT_EQ(Target->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 1u);
    // Starts as a non-null pointer to show that a failed call sets it to null.
    ITypeInfo* info = reinterpret_cast<ITypeInfo*>(1);
    EXPECT_EQ(Target->GetTypeInfo(1, 0, &info), DISP_E_BADINDEX);
    EXPECT_EQ(info, nullptr);
    ASSERT_EQ(Target->GetTypeInfo(0, 0, &info), S_OK);
    TYPEATTR* attr = nullptr;
    ASSERT_EQ(info->GetTypeAttr(&attr), S_OK);
    EXPECT_EQ(attr->guid, IID_ITestTarget);
    // A property's getter and setter count as separate functions; those inherited from IDispatch
    // are not included.
    EXPECT_EQ(attr->cFuncs, 11);
    // The attributes belong to the type information and go back to it before its last reference is
    // released.
    info->ReleaseTypeAttr(attr);
    info->Release();
    DISPPARAMS none{nullptr, nullptr, 0, 0};
    EXPECT_EQ(Target->Invoke(2, IID_ITestTarget, 0, Get, &none, nullptr, nullptr, nullptr), DISP_E_UNKNOWNINTERFACE);
}

TEST_F(Dispatch, InterfacesOfTheObject) {
    ISupportErrorInfo* support = nullptr;
    ASSERT_EQ(Target->QueryInterface(IID_ISupportErrorInfo, reinterpret_cast<void**>(&support)), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_ITestTarget), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_IDispatch), S_OK);
    // S_FALSE is a success code, so the exact value is compared and not merely SUCCEEDED.
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IID_ITypeLib), S_FALSE);
    support->Release();
    IProvideClassInfo* provider = nullptr;
    ASSERT_EQ(Target->QueryInterface(IID_IProvideClassInfo, reinterpret_cast<void**>(&provider)), S_OK);
    ITypeInfo* classInfo = nullptr;
    ASSERT_EQ(provider->GetClassInfo(&classInfo), S_OK);
    TYPEATTR* attr = nullptr;
    classInfo->GetTypeAttr(&attr);
    // The class information describes the coclass, unlike GetTypeInfo above, which describes the
    // interface.
    EXPECT_EQ(attr->guid, CLSID_TestTarget);
    EXPECT_EQ(attr->typekind, TKIND_COCLASS);
    classInfo->ReleaseTypeAttr(attr);
    classInfo->Release();
    provider->Release();
    void* other = nullptr;
    EXPECT_EQ(Target->QueryInterface(IID_ITypeInfo, &other), E_NOINTERFACE);
    EXPECT_EQ(other, nullptr);
    IUnknown* first = nullptr;
    IUnknown* second = nullptr;
    Target->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&first));
    // COM requires one IUnknown pointer per object whichever interface is asked, since clients
    // compare those pointers to tell objects apart.
    static_cast<IDispatch*>(Target)->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&second));
    EXPECT_EQ(first, second) << "one identity";
    first->Release();
    second->Release();
}

TEST(DispatchObjects, CountThemselvesWithTheirServer) {
    // The server has to exist before the objects do. They are not handed a reference to it, yet
    // its count follows their creation and release.
    TTestServer server;
    EXPECT_EQ(server.Server->ObjectCount(), 0);
    auto* a = new TTestTarget;
    auto* b = new TTestTarget;
    EXPECT_EQ(server.Server->ObjectCount(), 2);
    // S_FALSE asks the host to keep the library loaded while objects are alive.
    EXPECT_EQ(server.Server->CanUnloadNow(), S_FALSE);
    a->Release();
    b->Release();
    EXPECT_EQ(server.Server->ObjectCount(), 0);
    EXPECT_EQ(server.Server->CanUnloadNow(), S_OK);
}

TEST(DispatchObjects, WithoutAServerThereIsNoTypeInformation) {
    // This uses TEST and not the fixture, because the fixture would create a server.
    auto* target = new TTestTarget;
    // Starts at 7 so that the 0 below must have been written by the call.
    UINT count = 7;
    EXPECT_EQ(target->GetTypeInfoCount(&count), S_OK);
    EXPECT_EQ(count, 0u);
    ITypeInfo* info = nullptr;
    EXPECT_EQ(target->GetTypeInfo(0, 0, &info), DISP_E_BADINDEX);
    target->Release();
}

}  // namespace
