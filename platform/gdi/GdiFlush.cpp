#include "platform/gdi/Gdi.h"

// Drawing calls change the bitmap before they return; there is never a batch to flush.
BOOL GdiFlush() { return true; }
