// The object's life, the call boundary, and the members that only read or touch the canvas.
#include "painter/Painter.h"
#include "painter/Funcs.h"
#include "platform/ole/Bstr.h"
#include "platform/ole/ErrorInfo.h"
#include "platform/vcl/ExtCtrls.h"
#include "platform/vcl/Variants.h"

namespace {

constexpr int32_t DefaultWidth = 400;
constexpr int32_t DefaultHeight = 300;
constexpr const char* ProgID = "VorelTavi.Painter";
constexpr const char* VersionText = "Tessaline 1.1";

// Thrown by a member that needs an image when the object has none: not a platform exception, so the
// boundary answers E_UNEXPECTED without an error record.
struct TNoImage {};

// Both sides in one step: a size that cannot be made leaves the bitmap as it was, so a new holder keeps
// its empty 0 x 0 bitmap instead of one side of a size that was refused.
void SetBitmapSize(TImage& holder, int32_t width, int32_t height) {
    holder.Picture().Bitmap().SetSize(width, height);
}

}  // namespace

TPainter::TPainter() : TAutoObject<IPainter>(IID_IPainter) {}

TPainter::~TPainter() = default;

void TPainter::BeginCall() noexcept {
    SetErrorInfo(0, nullptr);
}

HRESULT TPainter::Report(const Exception& failure) noexcept {
    HRESULT status = E_UNEXPECTED;
    if (const auto* oleFailure = dynamic_cast<const EOleSysError*>(&failure)) {
        if (oleFailure->ErrorCode() < 0) status = oleFailure->ErrorCode();
    }
    try {
        ICreateErrorInfo* record = nullptr;
        if (FAILED(CreateErrorInfo(&record))) return status;
        record->SetGUID(IID_IPainter);
        OleString source(ProgID);
        OleString description(failure.Message());
        record->SetSource(source.Get());
        record->SetDescription(description.Get());
        record->SetHelpContext(DWORD(failure.HelpContext()));
        IErrorInfo* info = nullptr;
        if (SUCCEEDED(record->QueryInterface(IID_IErrorInfo, reinterpret_cast<void**>(&info)))) {
            SetErrorInfo(0, info);
            info->Release();
        }
        record->Release();
    } catch (...) {
        // No record could be made: the status alone reaches the script.
    }
    return status;
}

TImage& TPainter::Image() {
    if (!FImage) throw TNoImage{};
    return *FImage;
}

TCanvas& TPainter::Canvas() {
    return Image().Canvas();
}

TBitmap& TPainter::Bitmap() {
    return Image().Picture().Bitmap();
}

TPoint TPainter::PenPositionRule(int32_t x, int32_t y) {
    const TPoint pen = Canvas().PenPos();
    return TPoint{x > 0 ? x : pen.X, y > 0 ? y : pen.Y};
}

HRESULT TPainter::CreateImage(int32_t Width, int32_t Height) {
    return Boundary([&] {
        FImage.reset();
        FImage = std::make_unique<TImage>();
        SetBitmapSize(*FImage, Width > 0 ? Width : DefaultWidth, Height > 0 ? Height : DefaultHeight);
        FReleased = false;
    });
}

void TPainter::Resize(TSide side, int32_t size) {
    TImage& current = Image();
    // The new content is built completely before the current holder is let go, so a size that cannot
    // be made leaves the image, its settings and its pen position as they were.
    auto scratch = std::make_unique<TImage>();
    TBitmap& scratchBitmap = scratch->Picture().Bitmap();
    if (side == TSide::Width) {
        scratchBitmap.SetWidth(size);
        scratchBitmap.SetHeight(current.Picture().Bitmap().Height());
    } else {
        scratchBitmap.SetHeight(size);
        scratchBitmap.SetWidth(current.Picture().Bitmap().Width());
    }
    scratch->Canvas().Draw(0, 0, *current.Picture().Graphic());
    auto replacement = std::make_unique<TImage>();
    SetBitmapSize(*replacement, scratchBitmap.Width(), scratchBitmap.Height());
    replacement->Canvas().Draw(0, 0, scratchBitmap);
    FImage = std::move(replacement);
}

HRESULT TPainter::Get_Width(int32_t* Width) {
    return Boundary([&] {
        const int32_t width = Bitmap().Width();
        if (Width) *Width = width;
    });
}

HRESULT TPainter::Set_Width(int32_t Width) {
    return Boundary([&] { Resize(TSide::Width, Width); });
}

HRESULT TPainter::Get_Height(int32_t* Height) {
    return Boundary([&] {
        const int32_t height = Bitmap().Height();
        if (Height) *Height = height;
    });
}

HRESULT TPainter::Set_Height(int32_t Height) {
    return Boundary([&] { Resize(TSide::Height, Height); });
}

HRESULT TPainter::Get_ClipRect(VARIANT* RectArray) {
    return Boundary(RectArray, [&] {
        const TRect clip = Canvas().ClipRect();
        *RectArray = VariantFromInt32Matrix({{clip.Left, clip.Top}, {clip.Right, clip.Bottom}});
    });
}

HRESULT TPainter::Get_PenPos(VARIANT* Position) {
    return Boundary(Position, [&] {
        const TPoint pen = Canvas().PenPos();
        *Position = VariantFromInt32Vector({pen.X, pen.Y});
    });
}

HRESULT TPainter::Refresh() {
    return Boundary([&] { Canvas().Refresh(); });
}

HRESULT TPainter::Free() {
    return Boundary([&] {
        if (FReleased) return;
        FImage.reset();
        FReleased = true;
    });
}

HRESULT TPainter::Get_Version(VARIANT* Value) {
    return Boundary(Value, [&] { *Value = VariantFromAnsi(VersionText); });
}
