// A page that loops 100000 times over MoveTo, LineTo and PenColor, run by the page host, beside the same
// calls made from C++ through GetIDsOfNames (once per name) and Invoke: the cost of the interpreter and
// of the value conversions at the call boundary over bare late binding.
#include "host/ObjectCalls.h"
#include "host/PageRunner.h"
#include "library/VorelTavi.h"
#include "library/VorelTavi_TLB.h"
#include "platform/ole/Bstr.h"

#include <benchmark/benchmark.h>
#include <cstdlib>

namespace {

constexpr int Iterations = 100000;

IDispatch* NewPainter() {
    IClassFactory* factory = nullptr;
    DllGetClassObject(CLASS_Painter, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    IDispatch* painter = nullptr;
    factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&painter));
    factory->Release();
    return painter;
}

// Hands the page a Painter straight from the class factory, so the timing leaves out the registry and
// the loading of the library.
class DirectCreator : public vthost::ObjectCreator {
public:
    vthost::ObjectRef CreateObject(const std::string& progId) override {
        IDispatch* painter = NewPainter();
        vthost::ObjectRef object = vthost::WrapDispatch(painter, progId);
        painter->Release();
        return object;
    }
};

const char* const LoopPage = R"(<%
Set P = Server.CreateObject("VorelTavi.Painter")
P.CreateImage 200, 100
For i = 1 To 100000
    x = i Mod 200
    P.MoveTo x, 10
    P.LineTo 199 - x, 90
    P.PenColor = "red"
Next
%>)";

void PageLoop(benchmark::State& state) {
    DirectCreator creator;
    for (auto _ : state) {
        const vthost::PageResult result = vthost::RunPage(LoopPage, "/tmp", creator);
        if (result.error) state.SkipWithError(result.error->description.c_str());
    }
    state.SetItemsProcessed(state.iterations() * Iterations);
}

DISPID IdOf(IDispatch* painter, const char* name) {
    std::u16string wide = Utf16FromUtf8(name);
    LPOLESTR names[] = {wide.data()};
    DISPID id = DISPID_UNKNOWN;
    painter->GetIDsOfNames(IID_NULL, names, 1, 0x0409, &id);
    return id;
}

void CallsFromCpp(benchmark::State& state) {
    for (auto _ : state) {
        IDispatch* painter = NewPainter();
        const DISPID create = IdOf(painter, "CreateImage");
        const DISPID moveTo = IdOf(painter, "MoveTo");
        const DISPID lineTo = IdOf(painter, "LineTo");
        const DISPID penColor = IdOf(painter, "PenColor");
        VARIANT args[2];
        VariantInit(&args[0]);
        VariantInit(&args[1]);
        args[0].vt = args[1].vt = VT_I4;
        DISPPARAMS two{args, nullptr, 2, 0};
        args[1].lVal = 200;   // arguments travel last first
        args[0].lVal = 100;
        painter->Invoke(create, IID_NULL, 0x0409, DISPATCH_METHOD, &two, nullptr, nullptr, nullptr);
        VARIANT colour;
        VariantInit(&colour);
        colour.vt = VT_BSTR;
        colour.bstrVal = BstrFromAnsi("red");
        DISPID named = DISPID_PROPERTYPUT;
        DISPPARAMS put{&colour, &named, 1, 1};
        for (int i = 1; i <= Iterations; ++i) {
            const int x = i % 200;
            args[1].lVal = x;
            args[0].lVal = 10;
            painter->Invoke(moveTo, IID_NULL, 0x0409, DISPATCH_METHOD, &two, nullptr, nullptr, nullptr);
            args[1].lVal = 199 - x;
            args[0].lVal = 90;
            painter->Invoke(lineTo, IID_NULL, 0x0409, DISPATCH_METHOD, &two, nullptr, nullptr, nullptr);
            painter->Invoke(penColor, IID_NULL, 0x0409, DISPATCH_PROPERTYPUT, &put, nullptr, nullptr, nullptr);
        }
        VariantClear(&colour);
        painter->Release();
    }
    state.SetItemsProcessed(state.iterations() * Iterations);
}

BENCHMARK(PageLoop)->Unit(benchmark::kMillisecond);
BENCHMARK(CallsFromCpp)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
