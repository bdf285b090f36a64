// The calling thread's last error code, set by platform calls that fail.
#pragma once
#include "platform/ole/Com.h"

constexpr DWORD ERROR_SUCCESS = 0;
constexpr DWORD ERROR_NOT_ENOUGH_MEMORY = 8;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;

void SetLastError(DWORD code);
DWORD GetLastError();
