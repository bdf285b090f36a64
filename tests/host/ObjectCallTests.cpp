// Calls from a page into an IDispatch object: names resolved once per call site, arguments by reference
// and omitted, property writes, results of every kind, and failures turned into Err.
#include "host/ObjectCalls.h"
#include "platform/ole/ErrorInfo.h"
#include "platform/ole/SafeArray.h"
#include "tests/host/FakeDispatch.h"
#include "tests/host/PageHarness.h"
#include <cstring>
#include <gtest/gtest.h>

namespace vthost::testing {
namespace {

// Runs pages that call a recording object and checks both what the object received and what the
// page made of the answer. CreateObject in the page reaches the fixture's creator, which wraps the
// one FakeDispatch; that object maps names to the ids here, records the call and lets Answer reply
// by id. Tests then look at the page's output and at the records. The fixture owns one reference
// to the object from construction to destruction, and the final count shows whether the page gave
// back its own.
enum : DISPID { Ping = 1, Text = 2, Pixel = 3, Grid = 4, Bytes = 5, Child = 6, Bump = 7, Fail = 8, Take = 9, Stale = 10 };

// The new string belongs to whoever receives the result, who frees it by clearing the VARIANT.
HRESULT SetString(VARIANT* result, const char* text) {
    result->vt = VT_BSTR;
    result->bstrVal = BstrFromAnsi(text);
    return S_OK;
}

// A 2 x 3 array whose element [i, j] is 10 * i + j, and a 4-byte image.
HRESULT MakeGrid(VARIANT* result) {
    // Each bound is an element count followed by a lower bound, so the indexes run from 0 to 1 and
    // from 0 to 2.
    SAFEARRAYBOUND bounds[2] = {{2, 0}, {3, 0}};
    SAFEARRAY* psa = SafeArrayCreate(VT_VARIANT, 2, bounds);
    for (LONG i = 0; i < 2; ++i)
        for (LONG j = 0; j < 3; ++j) {
            LONG index[2] = {i, j};
            VARIANT v;
            VariantInit(&v);
            v.vt = VT_I4;
            v.lVal = 10 * i + j;
            // The array stores a copy of the element, so the local VARIANT can be reused on each
            // pass.
            SafeArrayPutElement(psa, index, &v);
        }
    result->vt = VT_ARRAY | VT_VARIANT;
    result->parray = psa;
    return S_OK;
}

HRESULT MakeBytes(VARIANT* result) {
    SAFEARRAY* psa = SafeArrayCreateVector(VT_UI1, 0, 4);
    void* data = nullptr;
    SafeArrayAccessData(psa, &data);
    // The length is explicit because the second byte is zero and would end a C string copy. The
    // last byte, 255, shows whether bytes stay unsigned.
    std::memcpy(data, "B\0M\xff", 4);
    // Access locks the array, and a locked array cannot be destroyed, so the lock has to go before
    // the receiver gets it.
    SafeArrayUnaccessData(psa);
    result->vt = VT_ARRAY | VT_UI1;
    result->parray = psa;
    return S_OK;
}

// Shares one fake object between the test body and the pages it runs. Records and lookup counts
// add up over several pages in one test, since the object lives as long as the fixture.
class ObjectCalls : public ::testing::Test {
protected:
    ObjectCalls() {
        // The names must be lower case here, because the fake lowers the requested name before it
        // searches this map.
        fake = new FakeDispatch(
            {{"ping", Ping}, {"text", Text}, {"pixel", Pixel}, {"grid", Grid}, {"bytes", Bytes}, {"child", Child},
             {"bump", Bump}, {"fail", Fail}, {"take", Take}, {"stale", Stale}},
            [this](DISPID member, WORD, std::vector<VARIANT*>& args, VARIANT* result, EXCEPINFO* exception) {
                return Answer(member, args, result, exception);
            });
        creator.make = [this](const std::string& progId) {
            ++created;
            EXPECT_EQ(progId, "Fake.Object");
            return WrapDispatch(fake, "Fake.Object");
        };
    }
    ~ObjectCalls() override {
        // Every reference the page took was given back (the records hold copies of what was passed).
        fake->calls.clear();
        // After `Set o.Ping = o` a record holds a reference to the fake itself, so the count is
        // right only once the records are cleared.
        EXPECT_EQ(fake->References(), 1u);
        fake->Release();
    }

    // Ids without a case, such as Ping, Pixel and Take, succeed and leave the result untouched;
    // their tests look at the recorded call instead.
    HRESULT Answer(DISPID member, std::vector<VARIANT*>& args, VARIANT* result, EXCEPINFO* exception) {
        switch (member) {
        case Text: return SetString(result, "hello");
        case Grid: return MakeGrid(result);
        case Bytes: return MakeBytes(result);
        case Child:
            // The reference in the result belongs to the receiver. Without this the page's release
            // would use up the fixture's own reference.
            fake->AddRef();
            result->vt = VT_DISPATCH;
            result->pdispVal = fake;
            return S_OK;
        case Bump:
            // Writes through the reference it was given.
            args[0]->vt = VT_I4;
            // Invoke has already followed the reference, so args[0] is the script variable itself.
            // Setting the fields directly suits the Integer it holds in the test, which owns no
            // memory that would need clearing.
            args[0]->lVal = 41 + 1;
            return S_OK;
        case Fail:
            // The record counts when Invoke returns DISP_E_EXCEPTION; its code is then the error,
            // and its strings pass to the caller to free.
            exception->scode = failure;
            exception->bstrSource = BstrFromAnsi("Fake.Object");
            exception->bstrDescription = BstrFromAnsi(failureText);
            return failureStatus;
        case Stale: {
            // Leaves an error record behind although it succeeds.
            ICreateErrorInfo* create = nullptr;
            CreateErrorInfo(&create);
            OleString text("stale description");
            create->SetDescription(text.Get());
            IErrorInfo* info = nullptr;
            create->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info));
            // SetErrorInfo takes its own reference for the thread's error slot, so both pointers
            // held here must still be released.
            SetErrorInfo(0, info);
            info->Release();
            create->Release();
            return S_OK;
        }
        default: return S_OK;
        }
    }

    std::string Page(const std::string& body) {
        return Output("<% Set o = Server.CreateObject(\"Fake.Object\")\n" + body + " %>", &creator);
    }

    FakeDispatch* fake;
    FakeCreator creator;
    int created = 0;
    // The code placed in the exception record, while failureStatus is what Invoke itself returns.
    // A test changes them before it runs its page.
    HRESULT failure = E_UNEXPECTED;
    HRESULT failureStatus = DISP_E_EXCEPTION;
    const char* failureText = "";
};

TEST_F(ObjectCalls, ResolveEachCallSiteOnceForTheSameObject) {
    EXPECT_EQ(Page("For i = 1 To 5 : o.Ping : Next"), "");
    // One call site run five times needs one lookup but still makes five calls.
    EXPECT_EQ(fake->nameLookups, 1);
    EXPECT_EQ(fake->calls.size(), 5u);
}

TEST_F(ObjectCalls, NamesMatchWithoutRegardToCase) {
    EXPECT_EQ(Page("o.PING : o.ping : o.pInG"), "");
    ASSERT_EQ(fake->calls.size(), 3u);
    for (const RecordedCall& call : fake->calls) EXPECT_EQ(call.member, Ping);
}

TEST_F(ObjectCalls, VariablesGoByReferenceAndExpressionsByValue) {
    EXPECT_EQ(Page("x = 7 : o.Ping x, x + 1, (x), \"s\""), "");
    ASSERT_EQ(fake->calls.size(), 1u);
    const RecordedCall& call = fake->calls[0];
    ASSERT_EQ(call.types.size(), 4u);
    // A bare variable is passed as a reference to its VARIANT. The parentheses in (x) make it an
    // expression, so it goes as a plain Integer like x + 1.
    EXPECT_EQ(call.types[0], VT_BYREF | VT_VARIANT);
    EXPECT_EQ(call.values[0].Get().vt, VT_I2);
    EXPECT_EQ(call.values[0].Get().iVal, 7);
    EXPECT_EQ(call.types[1], VT_I2);
    EXPECT_EQ(call.types[2], VT_I2);
    EXPECT_EQ(call.types[3], VT_BSTR);
}

TEST_F(ObjectCalls, MemberWritesReachTheVariable) {
    // The variable starts as the Integer 1, so "Long" shows that the member changed its subtype as
    // well as its value.
    EXPECT_EQ(Page("x = 1 : o.Bump x : Response.Write x & TypeName(x)"), "42Long");
}

TEST_F(ObjectCalls, OmittedArgumentsCarryTheMarker) {
    EXPECT_EQ(Page("o.Ping \"Hi\", , , 10, 10"), "");
    ASSERT_EQ(fake->calls.size(), 1u);
    const RecordedCall& call = fake->calls[0];
    ASSERT_EQ(call.types.size(), 5u);
    // The blanks between the commas are the second and third of five arguments. COM marks an
    // omitted argument as an error value with this code, so the later ones keep their positions.
    for (int i : {1, 2}) {
        EXPECT_EQ(call.types[i], VT_ERROR);
        EXPECT_EQ(call.values[i].Get().scode, DISP_E_PARAMNOTFOUND);
    }
    EXPECT_EQ(call.types[0], VT_BSTR);
}

TEST_F(ObjectCalls, FlagsFollowHowTheMemberIsUsed) {
    EXPECT_EQ(Page("o.Ping\nx = o.Ping\nCall o.Ping()\no.Ping = 3\nSet o.Ping = o"), "");
    ASSERT_EQ(fake->calls.size(), 5u);
    EXPECT_EQ(fake->calls[0].flags, DISPATCH_METHOD);
    // `x = o.Ping` looks the same for a method and a property, so both flags are set. The
    // statement forms discard the result and ask for a method only.
    EXPECT_EQ(fake->calls[1].flags, DISPATCH_METHOD | DISPATCH_PROPERTYGET);
    EXPECT_EQ(fake->calls[2].flags, DISPATCH_METHOD);
    EXPECT_EQ(fake->calls[3].flags, DISPATCH_PROPERTYPUT);
    EXPECT_EQ(fake->calls[4].flags, DISPATCH_PROPERTYPUTREF);
    // COM expects the assigned value as a named argument with the id DISPID_PROPERTYPUT.
    EXPECT_EQ(fake->calls[3].namedCount, 1u);
    EXPECT_EQ(fake->calls[3].firstNamed, DISPID_PROPERTYPUT);
}

TEST_F(ObjectCalls, PropertyWriteWithArgumentsPassesTheValueLast) {
    EXPECT_EQ(Page("o.Pixel(5, 6) = \"red\""), "");
    ASSERT_EQ(fake->calls.size(), 1u);
    const RecordedCall& call = fake->calls[0];
    EXPECT_EQ(call.flags, DISPATCH_PROPERTYPUT);
    ASSERT_EQ(call.values.size(), 3u);
    // The records are in script order, the reverse of the order in DISPPARAMS, so the assigned
    // value that comes first there is last here.
    EXPECT_EQ(call.values[0].Get().iVal, 5);
    EXPECT_EQ(call.values[1].Get().iVal, 6);
    EXPECT_EQ(AnsiFromBstr(call.values[2].Get().bstrVal), "red");
}

TEST_F(ObjectCalls, ResultsBecomeScriptValues) {
    EXPECT_EQ(Page("Response.Write o.Text & TypeName(o.Text)"), "helloString");
    // For Each runs through the first index fastest: [0,0], [1,0], [0,1], [1,1] and so on, hence 0
    // 10 1 11 2 12. The "12" before the colon is the two upper bounds, 1 and 2.
    EXPECT_EQ(Page("g = o.Grid\nResponse.Write UBound(g, 1) & UBound(g, 2) & \":\"\nFor Each v In g : Response.Write v & \" \" : Next"),
              "12:0 10 1 11 2 12 ");
    // The array is a temporary with no variable holding it, and it has to last through the loop
    // for the count to reach 2 * 3 = 6.
    EXPECT_EQ(Page("For Each v In o.Grid : n = n + 1 : Next : Response.Write n"), "6");
    EXPECT_EQ(Page("b = o.Bytes : Response.Write TypeName(b) & UBound(b) & TypeName(b(3)) & b(3)"), "Byte()3Byte255");
}

TEST_F(ObjectCalls, ByteArraysGoToTheResponseAsTheyAre) {
    const PageResult result = RunText("<% Set o = Server.CreateObject(\"Fake.Object\")\nResponse.BinaryWrite o.Bytes %>", &creator);
    ASSERT_FALSE(result.error);
    // The length is given so that the expected string keeps its zero byte.
    EXPECT_EQ(result.body, std::string("B\0M\xff", 4));
}

TEST_F(ObjectCalls, ReturnedObjectsCanBeCalledAndCompared) {
    // Child returns the fake itself, so Is must find the same object behind two separately
    // obtained values.
    EXPECT_EQ(Page("Set c = o.Child : Response.Write c.Text & (c Is o) & TypeName(c)"), "helloTrueObject");
}

TEST_F(ObjectCalls, NothingGivesTheReferenceBack) {
    EXPECT_EQ(Page("Set o = Nothing\nResponse.Write (o Is Nothing)"), "True");
    EXPECT_EQ(fake->References(), 1u);
}

TEST_F(ObjectCalls, ArraysGoInAsVariantArrays) {
    EXPECT_EQ(Page("Dim p(1, 2) : p(1, 2) = 9 : o.Take p"), "");
    ASSERT_EQ(fake->calls.size(), 1u);
    const VARIANT& passed = fake->calls[0].values[0].Get();
    ASSERT_EQ(passed.vt, VT_ARRAY | VT_VARIANT);
    // Dim gives upper bounds, so p(1, 2) is a 2 by 3 array. SafeArrayGetUBound counts dimensions
    // from 1, and its 2 below means the second.
    ASSERT_EQ(SafeArrayGetDim(passed.parray), 2u);
    LONG upper = 0;
    SafeArrayGetUBound(passed.parray, 2, &upper);
    EXPECT_EQ(upper, 2);
    LONG index[2] = {1, 2};
    VARIANT element;
    VariantInit(&element);
    SafeArrayGetElement(passed.parray, index, &element);
    EXPECT_EQ(element.vt, VT_I2);
    EXPECT_EQ(element.iVal, 9);
}

TEST_F(ObjectCalls, MemberFailureSetsErrFromItsRecord) {
    failureText = "Can only modify an image if it contains a bitmap";
    // The number is the HRESULT read as a signed 32-bit value: 8000FFFF is -2147483648 + 65535 =
    // -2147418113.
    EXPECT_EQ(Page("On Error Resume Next\no.Fail\nResponse.Write Err.Number & \"|\" & Hex(Err.Number) & \"|\" & Err.Source & \"|\" & Err.Description"),
              "-2147418113|8000FFFF|Fake.Object|Can only modify an image if it contains a bitmap");
}

TEST_F(ObjectCalls, EmptyDescriptionBecomesTheSystemText) {
    // With no text in the record, the description comes from its code, here the default
    // E_UNEXPECTED.
    EXPECT_EQ(Page("On Error Resume Next\no.Fail\nResponse.Write Err.Description"), "Catastrophic failure");
}

TEST_F(ObjectCalls, PlainFailureWithoutRecordNeverShowsAnOlderDescription) {
    failureStatus = E_FAIL;
    failure = E_FAIL;
    // Stale succeeds but leaves its description in the thread's error slot. The failure that
    // follows must not pick it up, so the last comparison writes False.
    EXPECT_EQ(Page("On Error Resume Next\no.Stale\no.Fail\nResponse.Write Hex(Err.Number) & \"|\" & Err.Source & \"|\" & (Err.Description = \"stale description\")"),
              "80004005|Fake.Object|False");
}

TEST_F(ObjectCalls, UnhandledMemberFailureStopsThePageWithItsCode) {
    const PageResult result = RunText("<% Set o = Server.CreateObject(\"Fake.Object\")\n\no.Fail %>after", &creator);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(FormatReport(*result.error, "p.asp"), "Fake.Object error '8000ffff'\nCatastrophic failure\np.asp, line 3\n");
}

TEST_F(ObjectCalls, UnknownNameIsError438) {
    const PageResult result = RunText("<% Set o = Server.CreateObject(\"Fake.Object\")\no.Nope 1 %>", &creator);
    ASSERT_TRUE(result.error);
    EXPECT_EQ(result.error->number, 438);
    // The message keeps the spelling used in the page, although the lookup ignores case.
    EXPECT_EQ(result.error->description, "Object doesn't support this property or method: 'Nope'");
    EXPECT_EQ(result.error->line, 2);
}

TEST(DispatchErrors, TakeTheLanguagesNumbers) {
    struct Case {
        HRESULT status;
        int32_t number;
    };
    // The name m resolves in each case, so these statuses come from Invoke itself, including the
    // one for an unknown name.
    const Case cases[] = {
        {DISP_E_UNKNOWNNAME, 438}, {DISP_E_MEMBERNOTFOUND, 438}, {DISP_E_BADPARAMCOUNT, 450},
        {DISP_E_PARAMNOTOPTIONAL, 449}, {DISP_E_TYPEMISMATCH, 13}, {DISP_E_OVERFLOW, 6},
    };
    for (const Case& c : cases) {
        auto* fake = new FakeDispatch({{"m", 1}}, [&](DISPID, WORD, std::vector<VARIANT*>&, VARIANT*, EXCEPINFO*) {
            return c.status;
        });
        FakeCreator creator;
        creator.make = [&](const std::string&) { return WrapDispatch(fake, "Fake.Object"); };
        const PageResult result = RunText("<% Set o = Server.CreateObject(\"x\")\nOn Error Resume Next\no.M 1\nResponse.Write Err.Number & \"|\" & Err.Source\n%>", &creator);
        // The source is the language's, not Fake.Object, because these statuses are turned into
        // its own runtime errors.
        EXPECT_EQ(result.body, std::to_string(c.number) + "|VBScript runtime") << std::hex << c.status;
        // Gives back the reference the object was created with.
        fake->Release();
    }
}

}  // namespace
}  // namespace vthost::testing
