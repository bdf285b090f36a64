/*
 * Checks the library's exported entry points and the lifetime counting behind them.
 * DllGetClassObject hands out a factory, the factory makes Painters, and DllCanUnloadNow tells
 * whether references, objects or locks remain. That answer covers the whole process, so the tests
 * share it: a reference leaked by one makes later checks for S_OK fail. The last test repeats the
 * cycle from several threads at once.
 */
#include "LibraryTestSupport.h"
#include "painter/Painter.h"
#include <thread>

namespace {

TEST(Exports, LibraryStartedWithoutFailure) { EXPECT_STREQ(VorelTaviStartupError(), ""); }

TEST(Exports, ClassObjectOnlyForPainter) {
    // A non-null start value, so that the null check below proves the call itself cleared the
    // pointer on failure.
    IUnknown* object = reinterpret_cast<IUnknown*>(1);
    const GUID unknownClass = {0x12345678, 1, 2, {3, 4, 5, 6, 7, 8, 9, 10}};
    EXPECT_EQ(DllGetClassObject(unknownClass, IID_IClassFactory, reinterpret_cast<void**>(&object)),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(object, nullptr);
    // The interface's identifier is not the class's, although both belong to the Painter.
    EXPECT_EQ(DllGetClassObject(IID_IPainter, IID_IClassFactory, reinterpret_cast<void**>(&object)),
              CLASS_E_CLASSNOTAVAILABLE);
    EXPECT_EQ(DllGetClassObject(CLASS_Painter, IID_ITypeLib, reinterpret_cast<void**>(&object)), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    // Success hands over a reference, which has to be released or the unload tests would see it.
    EXPECT_EQ(DllGetClassObject(CLASS_Painter, IID_IUnknown, reinterpret_cast<void**>(&object)), S_OK);
    ASSERT_NE(object, nullptr);
    object->Release();
    EXPECT_EQ(DllGetClassObject(CLASS_Painter, IID_IClassFactory, nullptr), E_POINTER);
}

TEST(Exports, CanUnloadOnlyWhenNothingIsHeld) {
    // Holds only if whatever ran earlier in this process released all it took; otherwise the
    // checks below mean nothing.
    ASSERT_EQ(DllCanUnloadNow(), S_OK);
    IClassFactory* factory = PainterFactory();
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE) << "a reference to the factory is held";
    IDispatch* painter = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&painter)), S_OK);
    // The factory goes first, so that the Painter alone keeps the library loaded.
    factory->Release();
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE) << "a Painter lives";
    // An extra pair of calls must leave the object alive; only the release matching its creation
    // ends it.
    painter->AddRef();
    painter->Release();
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    painter->Release();
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
    factory = PainterFactory();
    // The lock outlasts the factory it was set through, and a different request for the factory
    // can undo it.
    EXPECT_EQ(factory->LockServer(1), S_OK);
    factory->Release();
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE) << "locked";
    factory = PainterFactory();
    factory->LockServer(0);
    factory->Release();
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
    // A Painter made directly counts as well.
    auto* direct = new TPainter;
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    // A new TPainter already carries one reference, so a single Release destroys it.
    direct->Release();
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

TEST(Factory, CreateInstanceChecksItsArguments) {
    IClassFactory* factory = PainterFactory();
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_IDispatch, nullptr), E_POINTER);
    void* object = reinterpret_cast<void*>(1);
    // The Painter may be built before the interface is refused, so the unload check after this
    // guards against leaking it.
    EXPECT_EQ(factory->CreateInstance(nullptr, IID_ITypeLib, &object), E_NOINTERFACE);
    EXPECT_EQ(object, nullptr);
    factory->Release();
    EXPECT_EQ(DllCanUnloadNow(), S_OK) << "the object refused is freed again";
    factory = PainterFactory();
    // Every request makes a new object.
    IPainter* first = nullptr;
    IPainter* second = nullptr;
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IPainter, reinterpret_cast<void**>(&first)), S_OK);
    ASSERT_EQ(factory->CreateInstance(nullptr, IID_IPainter, reinterpret_cast<void**>(&second)), S_OK);
    EXPECT_NE(first, second);
    first->Release();
    second->Release();
    factory->Release();
}

// An outer object that counts the references its parts pass on to it.
class TOuter final : public IUnknown {
public:
    HRESULT QueryInterface(REFIID riid, void** ppvObject) override {
        // The outer object answers IUnknown itself, which gives the aggregate a single identity;
        // other requests go to the inner object.
        if (riid == IID_IUnknown) {
            *ppvObject = this;
            AddRef();
            return S_OK;
        }
        return Inner->QueryInterface(riid, ppvObject);
    }
    ULONG AddRef() override { return ++Count; }
    // Only counts and deletes nothing, because the test keeps this object on the stack.
    ULONG Release() override { return --Count; }
    ULONG Count = 1;
    // The inner object's own IUnknown. It is not released by this class, so the test must do that.
    IUnknown* Inner = nullptr;
};

TEST(Factory, Aggregation) {
    IClassFactory* factory = PainterFactory();
    TOuter outer;
    void* object = reinterpret_cast<void*>(1);
    // COM lets an aggregated object be requested only as IUnknown, since the outer needs the inner
    // object's own, non-delegating one.
    EXPECT_EQ(factory->CreateInstance(&outer, IID_IDispatch, &object), CLASS_E_NOAGGREGATION);
    EXPECT_EQ(object, nullptr);
    ASSERT_EQ(factory->CreateInstance(&outer, IID_IUnknown, reinterpret_cast<void**>(&outer.Inner)), S_OK);
    // The inner IUnknown answers the object's interfaces; those delegate their counting to the outer.
    IPainter* painter = nullptr;
    ASSERT_EQ(outer.Inner->QueryInterface(IID_IPainter, reinterpret_cast<void**>(&painter)), S_OK);
    // Starts at 1; the reference for painter was counted here and not in the inner object. The
    // identity query raises it to 3, and the two releases bring it back to 1.
    EXPECT_EQ(outer.Count, 2u);
    IUnknown* identity = nullptr;
    ASSERT_EQ(painter->QueryInterface(IID_IUnknown, reinterpret_cast<void**>(&identity)), S_OK);
    EXPECT_EQ(identity, &outer) << "the interfaces' IUnknown is the outer object's";
    identity->Release();
    painter->Release();
    EXPECT_EQ(outer.Count, 1u);
    EXPECT_EQ(DllCanUnloadNow(), S_FALSE);
    // This pointer counts for the inner object itself, so releasing it is what destroys the
    // Painter.
    outer.Inner->Release();
    factory->Release();
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

}  // namespace

namespace {

// Runs 8 times 200, or 1600, full cycles. A single lost update in a shared count would leave it
// off zero, or bring it there too early.
TEST(Exports, CountsStayExactUnderConcurrentUse) {
    constexpr int Threads = 8;
    constexpr int PerThread = 200;
    std::vector<std::thread> workers;
    for (int t = 0; t < Threads; ++t) {
        workers.emplace_back([] {
            for (int i = 0; i < PerThread; ++i) {
                IClassFactory* factory = nullptr;
                DllGetClassObject(CLASS_Painter, IID_IClassFactory, reinterpret_cast<void**>(&factory));
                IDispatch* painter = nullptr;
                factory->CreateInstance(nullptr, IID_IDispatch, reinterpret_cast<void**>(&painter));
                factory->Release();
                painter->Release();
            }
        });
    }
    // The threads must have finished before the count is read, and destroying a joinable
    // std::thread would end the process.
    for (auto& worker : workers) worker.join();
    EXPECT_EQ(DllCanUnloadNow(), S_OK);
}

}  // namespace
