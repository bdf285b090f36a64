/*
 * Translates a device context's brush and pen into inks whose colours are already combined with
 * the mix mode for the given surface. A missing or null object, or a mix that changes nothing,
 * gives an ink marked invisible and returns before its colours are set, so Visible has to be
 * checked first.
 */
#include "platform/gdi/raster/DeviceInks.h"

namespace raster {
namespace {

// 8 x 8 hatch rows, bit 7 being the pattern's column 0.
std::array<uint8_t, 8> HatchRows(int hatch) {
    std::array<uint8_t, 8> rows{};
    for (int r = 0; r < 8; ++r) {
        const uint8_t horizontal = r == 3 ? 0xFF : 0x00;
        const uint8_t vertical = 0x08;
        // The bit moves one column right per row, from column 0 in row 0 to column 7 in row 7;
        // backward mirrors it.
        const uint8_t forward = uint8_t(0x80 >> r);
        const uint8_t backward = uint8_t(0x01 << r);
        switch (hatch) {
        case HS_HORIZONTAL: rows[r] = horizontal; break;
        case HS_VERTICAL: rows[r] = vertical; break;
        case HS_FDIAGONAL: rows[r] = forward; break;
        case HS_BDIAGONAL: rows[r] = backward; break;
        case HS_CROSS: rows[r] = horizontal | vertical; break;
        case HS_DIAGCROSS: rows[r] = forward | backward; break;
        // An unknown hatch value fills the whole cell.
        default: rows[r] = 0xFF; break;
        }
    }
    return rows;
}

// R2_NOP leaves the destination as it is, so painting can be skipped.
bool MixLeavesPixels(int rop2) { return rop2 == R2_NOP; }

}  // namespace

Ink BrushInk(const DeviceContext& dc, const Surface& surface, const GdiBrush* brush, int rop2) {
    Ink ink;
    if (brush == nullptr || brush->Style == BS_NULL || MixLeavesPixels(rop2)) {
        ink.Visible = false;
        return ink;
    }
    ink.Fore = surface.Masks(rop2, brush->Color);
    if (brush->Style == BS_HATCHED) {
        ink.Patterned = true;
        ink.Rows = HatchRows(brush->Hatch);
        ink.OriginX = dc.BrushOrigin.x;
        ink.OriginY = dc.BrushOrigin.y;
        ink.PaintsGaps = dc.BkMode == OPAQUE;
        // Set even for a transparent background; PaintsGaps tells whether it is wanted.
        ink.Back = surface.Masks(rop2, dc.BkColor);
    }
    return ink;
}

PenInk CurrentPenInk(const DeviceContext& dc, const Surface& surface) {
    PenInk pen;
    const GdiPen* source = dc.Pen;
    if (source == nullptr || source->Style == PS_NULL || MixLeavesPixels(dc.Rop2)) {
        pen.Visible = false;
        return pen;
    }
    pen.Fore = surface.Masks(dc.Rop2, source->Color);
    pen.Back = surface.Masks(dc.Rop2, dc.BkColor);
    pen.PaintsGaps = dc.BkMode == OPAQUE;
    // A width of 0 or less also becomes one pixel.
    pen.Width = source->Width > 1 ? source->Width : 1;
    // Recorded separately because DashPattern treats this style as solid.
    pen.InsideFrame = source->Style == PS_INSIDEFRAME;
    // Styles other than solid and inside-frame dash cosmetic pens only; wider pens draw solid.
    if (!pen.Wide()) pen.Pattern = DashPattern(source->Style);
    return pen;
}

}  // namespace raster
