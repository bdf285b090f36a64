// The server object of a component library: its type library, its class factories, the counts behind
// DllCanUnloadNow, and self-registration. A component library makes one at start-up.
#pragma once
#include "platform/ole/TypeInfo.h"
#include <atomic>
#include <memory>
#include <string>
#include <vector>

class TComObjectFactory;

class TComServer {
public:
    // typeLib: the component's own type library (referenced); modulePath: the library file's
    // absolute real path.
    TComServer(ITypeLib* typeLib, std::string modulePath);
    TComServer(const TComServer&) = delete;
    TComServer& operator=(const TComServer&) = delete;
    ~TComServer();

    ITypeLib* TypeLib() const { return FTypeLib; }
    const std::string& ModulePath() const { return FModulePath; }
    std::string ServerName() const;   // the type library's name

    void AddFactory(std::unique_ptr<TComObjectFactory> factory);
    HRESULT GetClassObject(REFCLSID clsid, REFIID riid, void** ppv);
    HRESULT CanUnloadNow() const;
    // Registers the type library, then each class; false when a step failed (what was written stays).
    bool Register();
    bool Unregister();

    // Counting for DllCanUnloadNow: live objects, references to factories, server locks.
    void CountObject(int delta) { FObjects += delta; }
    void CountFactoryReference(int delta) { FFactoryReferences += delta; }
    void CountLock(int delta) { FLocks += delta; }
    long ObjectCount() const { return FObjects; }

    // The server whose type library describes the interface, for objects made outside a factory
    // too; null when none of the live servers knows it.
    static TComServer* OfInterface(REFIID iid);
    // The type information of an interface and of the class whose default interface it is.
    HRESULT InterfaceInfo(REFIID iid, ITypeInfo** info) const;
    HRESULT ClassInfoOfInterface(REFIID iid, ITypeInfo** info) const;

private:
    ITypeLib* FTypeLib;
    std::string FModulePath;
    std::vector<std::unique_ptr<TComObjectFactory>> FFactories;
    std::atomic<long> FObjects{0};
    std::atomic<long> FFactoryReferences{0};
    std::atomic<long> FLocks{0};
};
