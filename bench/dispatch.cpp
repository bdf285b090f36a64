// One late-bound property write (PenWidth) through IDispatch::Invoke, beside the same write through the
// IPainter function table: the cost of name-free late binding (argument checks, conversion, the
// thunk, the error-record handling) over a direct virtual call.
#include "library/VorelTavi.h"
#include "library/VorelTavi_TLB.h"

#include <benchmark/benchmark.h>

namespace {

constexpr DISPID PenWidthId = 12;

IPainter* NewPainterWithImage() {
    IClassFactory* factory = nullptr;
    DllGetClassObject(CLASS_Painter, IID_IClassFactory, reinterpret_cast<void**>(&factory));
    IPainter* painter = nullptr;
    factory->CreateInstance(nullptr, IID_IPainter, reinterpret_cast<void**>(&painter));
    factory->Release();
    painter->CreateImage(100, 100);
    return painter;
}

void InvokePenWidth(benchmark::State& state) {
    IPainter* painter = NewPainterWithImage();
    VARIANT value;
    VariantInit(&value);
    value.vt = VT_I4;
    DISPID named = DISPID_PROPERTYPUT;
    DISPPARAMS params{&value, &named, 1, 1};
    int32_t width = 1;
    for (auto _ : state) {
        value.lVal = width;
        width = width % 7 + 1;
        benchmark::DoNotOptimize(
            painter->Invoke(PenWidthId, IID_NULL, 0, DISPATCH_PROPERTYPUT, &params, nullptr, nullptr, nullptr));
    }
    painter->Release();
}

void FunctionTablePenWidth(benchmark::State& state) {
    IPainter* painter = NewPainterWithImage();
    int32_t width = 1;
    for (auto _ : state) {
        width = width % 7 + 1;
        benchmark::DoNotOptimize(painter->Set_PenWidth(width));
    }
    painter->Release();
}

BENCHMARK(InvokePenWidth);
BENCHMARK(FunctionTablePenWidth);

}  // namespace

BENCHMARK_MAIN();
