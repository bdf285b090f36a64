// Running a library's units in order.
#include "platform/vcl/Units.h"
#include "platform/vcl/SysUtils.h"

void TUnitSequence::Initialize() noexcept {
    try {
        while (FInitialized < FUnits.size()) {
            FUnits[FInitialized].Initialize();
            ++FInitialized;
        }
    } catch (const Exception& failure) {
        FFailure = failure.Message();
    } catch (...) {
        FFailure = "Start-up of the library failed";
    }
}

void TUnitSequence::Finalize() noexcept {
    while (FInitialized > 0) {
        const TUnit& unit = FUnits[--FInitialized];
        try {
            if (unit.Finalize != nullptr) unit.Finalize();
        } catch (...) {
            // Unloading goes on: nothing could report the failure.
        }
    }
}
