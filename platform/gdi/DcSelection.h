// A device context's hold on the objects selected into it (or kept by SaveDC): a held object is not
// deleted, and a held bitmap is not selected into another DC.
#pragma once
#include "platform/gdi/GdiObjects.h"

void HoldObject(GdiObject* object);
void DropObject(GdiObject* object);

// Swaps the selected object of one slot and moves the hold from the old object to the new one.
template <typename T>
T* ReplaceSelected(T*& slot, T* object) {
    T* previous = slot;
    if (previous != object) {
        HoldObject(object);
        DropObject(previous);
        slot = object;
    }
    return previous;
}
