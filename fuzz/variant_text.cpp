// Feeds arbitrary bytes as script text to the variant and text-to-integer conversions: none may crash,
// and every integer read must read back the same from its own decimal text.
#include "platform/ole/Bstr.h"
#include "platform/ole/VariantConvert.h"
#include "platform/vcl/SysUtils.h"
#include <cstdlib>
#include <string>

namespace {

void CheckIntegerReadsBack(int32_t value) {
    int32_t again = 0;
    if (!TryStrToInt(std::to_string(value), again) || again != value) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    // Texts pass through the UTF-16 form once; after that the round trip must be exact.
    OleString wide(bytes);
    const std::string ansi = wide.Ansi();
    if (OleString(ansi).Ansi() != ansi) std::abort();

    VARIANT text;
    VariantInit(&text);
    text.vt = VT_BSTR;
    text.bstrVal = wide.Get();
    int32_t value = 0;
    const HRESULT status = VariantToInt32(text, value);
    if (status == S_OK) {
        CheckIntegerReadsBack(value);
    } else if (status != DISP_E_TYPEMISMATCH && status != DISP_E_OVERFLOW) {
        std::abort();
    }
    std::string out;
    if (VariantToAnsiText(text, out) != S_OK || out != ansi) std::abort();

    if (TryStrToInt(bytes, value)) CheckIntegerReadsBack(value);
    return 0;
}
