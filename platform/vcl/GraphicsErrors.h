// The failure of the graphics classes when the platform cannot make an object they need.
#pragma once
#include "platform/vcl/SysUtils.h"

[[noreturn]] inline void RaiseOutOfResources() { throw EOutOfResources("Out of system resources"); }
