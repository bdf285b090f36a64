// The owned GDI object behind a pen, brush or font.
#include "platform/vcl/Graphics.h"

TGraphicsObject::~TGraphicsObject() {
    if (FHandle) DeleteObject(FHandle);
}

void TGraphicsObject::Changed() {
    if (OnChange) OnChange(this);
}

void TGraphicsObject::ChangedHandle() {
    Changed();
    SetOwnedHandle(nullptr);
}

void TGraphicsObject::SetOwnedHandle(HGDIOBJ handle) {
    if (FHandle == handle) return;
    if (FHandle) DeleteObject(FHandle);
    FHandle = handle;
}
