// What the interpreter needs of any object a script holds: the host's own objects (Server, Response, Err)
// and components reached through IDispatch.
#pragma once
#include "host/Value.h"
#include <cstdint>
#include <string>
#include <vector>

namespace vthost {

enum class CallKind { Get, Method, Put, PutRef };

// One argument of a member call. A variable passed by the script is passed by reference (reference set):
// the member may change it. An argument left out (`P.Textout "Hi", , , 10`) is omitted.
struct Argument {
    Value value;
    Value* reference = nullptr;
    bool omitted = false;

    const Value& Get() const { return reference ? *reference : value; }
};

class ScriptObject {
public:
    ScriptObject();
    virtual ~ScriptObject() = default;
    ScriptObject(const ScriptObject&) = delete;
    ScriptObject& operator=(const ScriptObject&) = delete;

    // Distinguishes objects over the whole run, so a call site can cache the member it resolved without
    // being fooled by a new object at a freed object's address.
    uint64_t Serial() const { return FSerial; }
    virtual std::string TypeName() const = 0;
    // Raises error 438 for a name the object does not have.
    virtual int32_t Resolve(const std::string& name) = 0;
    // `putValue` is set for Put and PutRef.
    virtual Value Invoke(int32_t member, const std::string& name, CallKind kind, std::vector<Argument>& args,
                         const Value* putValue) = 0;
    // The value the object stands for in an expression; objects without one raise error 438.
    virtual Value DefaultValue();
    // Two references name the same object when these agree.
    virtual const void* Identity() const { return this; }

private:
    uint64_t FSerial;
};

}  // namespace vthost
