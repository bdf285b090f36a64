#include "platform/kernel/LastError.h"

namespace {
// Each thread sees only the failures of its own calls.
thread_local DWORD lastError = ERROR_SUCCESS;
}

void SetLastError(DWORD code) { lastError = code; }

DWORD GetLastError() { return lastError; }
