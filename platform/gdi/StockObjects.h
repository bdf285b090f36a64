// The objects that exist from the start and are never deleted.
#pragma once
#include "platform/gdi/GdiObjects.h"

// The 1 x 1 monochrome bitmap that a new DC has selected. It lives as long as the process, so a DC
// deleted late (after another thread ended, or during exit) still finds it; it is the only stock
// object whose pixels can change, and only a caller drawing on a DC without a bitmap of its own does.
GdiBitmap* StockBitmap();

// The face of the stock SYSTEM_FONT.
LOGFONT SystemFontDescription();
