/*
 * Checks the per-thread error record and the functions that turn a failed HRESULT into text or an
 * exception. SetRecord leaves a filled record pending on the calling thread, and TakeDescription
 * fetches it, which also clears it. The first tests use this pair to establish replacement,
 * clearing and separation between threads. The later ones check the system messages and how a
 * pending record takes precedence over them.
 */
#include "platform/ole/Bstr.h"
#include "platform/ole/ErrorInfo.h"
#include "platform/vcl/SysUtils.h"
#include <gtest/gtest.h>
#include <thread>

namespace {

// Sets a record with the given description on the calling thread.
void SetRecord(const std::string& description, const std::string& source = "Test.Source") {
    ICreateErrorInfo* record = nullptr;
    // A failed ASSERT leaves only this helper; the test that called it goes on.
    ASSERT_EQ(CreateErrorInfo(&record), S_OK);
    OleString text(description);
    OleString from(source);
    record->SetDescription(text.Get());
    record->SetSource(from.Get());
    // The OleCheck test at the end expects this 7 as the exception's help context.
    record->SetHelpContext(7);
    IErrorInfo* info = nullptr;
    ASSERT_EQ(record->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)), S_OK);
    ASSERT_EQ(SetErrorInfo(0, info), S_OK);
    info->Release();
    record->Release();
}

std::string TakeDescription() {
    IErrorInfo* info = nullptr;
    // The marker keeps a missing record apart from one whose description is empty.
    if (GetErrorInfo(0, &info) != S_OK) return "<none>";
    BSTR text = nullptr;
    info->GetDescription(&text);
    info->Release();
    // The BSTR returned by GetDescription belongs to the caller, and the temporary OleString frees
    // it.
    return OleString(text).Ansi();
}

TEST(ErrorInfo, RecordCarriesItsFields) {
    ICreateErrorInfo* record = nullptr;
    ASSERT_EQ(CreateErrorInfo(&record), S_OK);
    const GUID id = {1, 2, 3, {4, 5, 6, 7, 8, 9, 10, 11}};
    record->SetGUID(id);
    OleString file("help.hlp");
    record->SetHelpFile(file.Get());
    record->SetHelpContext(99);
    IErrorInfo* info = nullptr;
    ASSERT_EQ(record->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)), S_OK);
    GUID read{};
    info->GetGUID(&read);
    EXPECT_EQ(read, id);
    BSTR text = nullptr;
    info->GetHelpFile(&text);
    // The temporary frees the text at the end of the statement, so the same variable can receive
    // the next string.
    EXPECT_EQ(OleString(text).Ansi(), "help.hlp");
    info->GetSource(&text);
    EXPECT_EQ(OleString(text).Ansi(), "") << "an unset field reads as empty";
    DWORD context = 0;
    info->GetHelpContext(&context);
    EXPECT_EQ(context, 99u);
    void* other = nullptr;
    EXPECT_EQ(record->QueryInterface(IID_IDispatch, &other), E_NOINTERFACE);
    info->Release();
    record->Release();
}

TEST(ErrorInfo, GetTakesAndClears) {
    SetRecord("first");
    SetRecord("second");  // replaces the first
    EXPECT_EQ(TakeDescription(), "second");
    EXPECT_EQ(TakeDescription(), "<none>");
    // Starts as a non-null pointer, so the null expected below must have been written by the call.
    IErrorInfo* info = reinterpret_cast<IErrorInfo*>(1);
    EXPECT_EQ(GetErrorInfo(0, &info), S_FALSE);
    EXPECT_EQ(info, nullptr);
    SetRecord("third");
    SetErrorInfo(0, nullptr);
    EXPECT_EQ(TakeDescription(), "<none>");
}

TEST(ErrorInfo, RecordsBelongToTheirThread) {
    SetRecord("main");
    std::string seenByOther;
    // The lambda writes seenByOther by reference; join makes the thread finish before the string
    // is read.
    std::thread other([&] {
        seenByOther = TakeDescription();
        SetRecord("other");
        // Left pending on purpose: the thread's end releases it.
    });
    other.join();
    EXPECT_EQ(seenByOther, "<none>");
    EXPECT_EQ(TakeDescription(), "main");
}

// These texts keep their full stop, as in "Type mismatch.", and an unknown code gives an empty
// string. OleCheck differs on both points.
TEST(SysErrorMessage, KnowsTheSystemTexts) {
    EXPECT_EQ(SysErrorMessage(E_UNEXPECTED), "Catastrophic failure");
    EXPECT_EQ(SysErrorMessage(DISP_E_TYPEMISMATCH), "Type mismatch.");
    EXPECT_EQ(SysErrorMessage(E_FAIL), "Unspecified error");
    EXPECT_EQ(SysErrorMessage(HRESULT(0x80001234)), "");
}

TEST(OleCheck, PassesSuccessAndRaisesFailure) {
    EXPECT_EQ(OleCheck(S_OK), S_OK);
    // S_FALSE is not negative and so counts as success; it is returned unchanged and not turned
    // into S_OK.
    EXPECT_EQ(OleCheck(S_FALSE), S_FALSE);
    // A code without a system text falls back to its eight hex digits.
    struct {
        HRESULT Status;
        const char* Message;
    } const cases[] = {
        {E_UNEXPECTED, "Catastrophic failure"},
        {DISP_E_TYPEMISMATCH, "Type mismatch"},                // full stop removed
        {E_INVALIDARG, "The parameter is incorrect"},
        {HRESULT(0x80001234), "OLE error 80001234"},
    };
    for (const auto& c : cases) {
        try {
            OleCheck(c.Status);
            // ADD_FAILURE lets the loop go on to the remaining codes, where FAIL would end the
            // test.
            ADD_FAILURE() << "no exception for " << c.Status;
        } catch (const EOleException& failure) {
            EXPECT_EQ(failure.Message(), c.Message);
            EXPECT_EQ(failure.ErrorCode(), c.Status);
        }
    }
}

TEST(OleCheck, PrefersThePendingRecordAndTakesIt) {
    SetRecord("Recorded failure", "Some.Source");
    try {
        CheckAutoResult(E_FAIL);
        FAIL();
    } catch (const EOleException& failure) {
        // Without the record, E_FAIL would read as "Unspecified error".
        EXPECT_EQ(failure.Message(), "Recorded failure");
        EXPECT_EQ(failure.Source(), "Some.Source");
        EXPECT_EQ(failure.HelpContext(), 7);
        EXPECT_EQ(failure.ErrorCode(), E_FAIL);
    }
    // Raising the exception used up the record, so it cannot be attached to a later failure.
    EXPECT_EQ(TakeDescription(), "<none>");
}

}  // namespace
