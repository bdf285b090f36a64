// Making, selecting into, saving and deleting device contexts.
#include "platform/gdi/DcSelection.h"
#include "platform/gdi/StockObjects.h"

#include <new>

namespace {

// Stock objects are shared by every thread and cannot be deleted, so their count is not kept.
void Adjust(GdiObject* object, int change) {
    // Null is accepted, so callers can pass an empty slot without checking it.
    if (object && !object->Stock)
        object->SelectedCount += change;
}

// Every hold is taken or dropped over this list of slots or through ReplaceSelected. A new slot
// must be added here and in StateHolds, or counts drift.
void ForEachObject(DeviceContextState& state, void (*action)(GdiObject*)) {
    action(state.Bitmap);
    action(state.Pen);
    action(state.Brush);
    action(state.Font);
    action(state.Palette);
}

bool StateHolds(const DeviceContextState& state, const GdiObject* object) {
    return state.Bitmap == object || state.Pen == object || state.Brush == object || state.Font == object ||
           state.Palette == object;
}

bool DcHolds(const DeviceContext& dc, const GdiObject* object) {
    if (StateHolds(dc, object))
        return true;
    for (const DeviceContextState& state : dc.SavedStates)
        if (StateHolds(state, object))
            return true;
    return false;
}

// The slots are filled without HoldObject because stock objects are not counted; the matching
// drops in DestroyDeviceContext do nothing for them either.
HDC NewDeviceContext(bool isScreen) {
    auto* dc = new (std::nothrow) DeviceContext;
    if (!dc)
        return nullptr;
    dc->IsScreen = isScreen;
    dc->Bitmap = StockBitmap();
    dc->Pen = static_cast<GdiPen*>(GetStockObject(BLACK_PEN));
    dc->Brush = static_cast<GdiBrush*>(GetStockObject(WHITE_BRUSH));
    dc->Font = static_cast<GdiFont*>(GetStockObject(SYSTEM_FONT));
    dc->Palette = static_cast<GdiPalette*>(GetStockObject(DEFAULT_PALETTE));
    return dc;
}

// Saved states have holds of their own, so they are dropped along with the current ones; otherwise
// their objects would stay marked as selected after the DC is gone.
void DestroyDeviceContext(HDC dc) {
    ForEachObject(*dc, DropObject);
    for (DeviceContextState& state : dc->SavedStates)
        ForEachObject(state, DropObject);
    delete dc;
}

HGDIOBJ SelectBitmap(DeviceContext& dc, GdiBitmap* bitmap) {
    // The count does not say who holds the bitmap, so DcHolds looks through this DC and its saves.
    // Select A, save, select B: A still counts 1 from the save, yet this DC may select it again. A
    // stock bitmap's count is never raised here, so many DCs can share it.
    if (bitmap != dc.Bitmap && bitmap->SelectedCount > 0 && !DcHolds(dc, bitmap))
        return nullptr;   // a bitmap is drawn on through one DC at a time
    return ReplaceSelected(dc.Bitmap, bitmap);
}

}  // namespace

void HoldObject(GdiObject* object) { Adjust(object, +1); }

void DropObject(GdiObject* object) { Adjust(object, -1); }

HDC GetDC(void* window) { return window ? nullptr : NewDeviceContext(true); }

int ReleaseDC(void* window, HDC dc) {
    // Only DCs made by GetDC are released here; one from CreateCompatibleDC gives 0 and stays
    // alive.
    if (window || !dc || !dc->IsScreen)
        return 0;
    DestroyDeviceContext(dc);
    return 1;
}

HDC CreateCompatibleDC(HDC) { return NewDeviceContext(false); }

BOOL DeleteDC(HDC dc) {
    if (!dc)
        return false;
    DestroyDeviceContext(dc);
    return true;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) {
    if (!dc || !object)
        return nullptr;
    switch (object->Kind) {
    case OBJ_BITMAP: return SelectBitmap(*dc, static_cast<GdiBitmap*>(object));
    case OBJ_PEN: return ReplaceSelected(dc->Pen, static_cast<GdiPen*>(object));
    case OBJ_BRUSH: return ReplaceSelected(dc->Brush, static_cast<GdiBrush*>(object));
    case OBJ_FONT: return ReplaceSelected(dc->Font, static_cast<GdiFont*>(object));
    default: return nullptr;   // palettes go through SelectPalette
    }
}

HGDIOBJ GetCurrentObject(HDC dc, UINT kind) {
    if (!dc)
        return nullptr;
    switch (kind) {
    case OBJ_BITMAP: return dc->Bitmap;
    case OBJ_PEN: return dc->Pen;
    case OBJ_BRUSH: return dc->Brush;
    case OBJ_FONT: return dc->Font;
    case OBJ_PAL: return dc->Palette;
    default: return nullptr;
    }
}

int SaveDC(HDC dc) {
    if (!dc)
        return 0;
    try {
        // The cast copies just the state part, without the list of saves. Holds are taken after
        // the push, so a failed allocation leaves the counts unchanged.
        dc->SavedStates.push_back(static_cast<const DeviceContextState&>(*dc));
    } catch (const std::bad_alloc&) {
        return 0;
    }
    ForEachObject(dc->SavedStates.back(), HoldObject);
    return int(dc->SavedStates.size());
}

BOOL RestoreDC(HDC dc, int saved) {
    if (!dc || saved == 0)
        return false;
    const int64_t count = int64_t(dc->SavedStates.size());
    // A positive number names a level as SaveDC returned it, a negative one counts back from the
    // latest. With three saves, -1 gives level 3, -3 gives level 1, and -4 gives 0, which is
    // refused.
    const int64_t level = saved > 0 ? saved : count + saved + 1;
    if (level < 1 || level > count)
        return false;
    // The restored state's holds pass to the DC; the current state and the later saves let go.
    ForEachObject(*dc, DropObject);
    static_cast<DeviceContextState&>(*dc) = dc->SavedStates[size_t(level - 1)];
    // Starts just past the restored state, whose holds now belong to the DC. Restoring level 2 of
    // 3 drops only index 2.
    for (size_t i = size_t(level); i < dc->SavedStates.size(); ++i)
        ForEachObject(dc->SavedStates[i], DropObject);
    // The restored save is removed too, so one level remains in that example and level 2 cannot be
    // restored again without a new save.
    dc->SavedStates.resize(size_t(level - 1));
    return true;
}
