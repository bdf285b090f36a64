// The initialization and finalization of a library's units in one explicit order. A failing
// initialization stops the sequence and is recorded, never thrown: loading a library cannot fail.
#pragma once
#include <cstddef>
#include <span>
#include <string>

struct TUnit {
    void (*Initialize)();
    void (*Finalize)();   // may be null
};

class TUnitSequence {
public:
    explicit TUnitSequence(std::span<const TUnit> units) : FUnits(units) {}

    // Runs the initializations in order until one fails; its message is then Failure().
    void Initialize() noexcept;
    // Runs the finalizations of the units whose initialization completed, in reverse order.
    void Finalize() noexcept;
    const std::string& Failure() const { return FFailure; }

private:
    std::span<const TUnit> FUnits;
    size_t FInitialized = 0;
    std::string FFailure;
};
