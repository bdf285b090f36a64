// The type library VorelTavi: the interface IPainter with its functions in function-table order, and the
// class Painter. The component exports it under one symbol for the platform's type-library loader.
#include "library/VorelTavi_TLB.h"
#include "platform/ole/DispatchThunk.h"

namespace {

// Arguments and results shared by several functions.
constexpr TParamDesc CreateImageArgs[] = {{"Width", TParamType::I4, true}, {"Height", TParamType::I4, true}};
// The value of a property put has no name, as is usual in a type library, because a caller of
// IDispatch::Invoke marks it with DISPID_PROPERTYPUT instead. Five puts share this list: Width,
// Height, PenWidth, FontSize and FontStyle.
constexpr TParamDesc PutI4[] = {{nullptr, TParamType::I4, false}};
// Serves the nine puts whose C++ parameter is a VARIANT by value, such as Set_PenColor and
// Set_FontCharset. If one of them changes its type in the header, its row has to move to another
// list; editing this one would change all nine.
constexpr TParamDesc PutVariant[] = {{nullptr, TParamType::VARIANT, false}};
// Jpg is a property that takes an argument. Quality is described here and the image data comes
// back through ValueResult, which together give the C++ order (Quality, Value).
constexpr TParamDesc JpgArgs[] = {{"Quality", TParamType::I4, true}};
constexpr TParamDesc FileSpecArgs[] = {{"FileSpec", TParamType::BSTR, false}};
// Same type as PutVariant but with a name, because SetCanvasColor is a method and not a property
// put, so its argument is an ordinary one that can be passed by name.
constexpr TParamDesc ColorValueArgs[] = {{"Value", TParamType::VARIANT, false}};
// LoadFromFile takes the same first argument, but no count is passed beside a list, so the array's
// length has to tell how many arguments there are and the two functions cannot share one. Entries
// flagged true stand at the end of their lists, the place automation requires for optional
// arguments.
constexpr TParamDesc SaveToFileArgs[] = {
    {"FileSpec", TParamType::BSTR, false},
    {"Param", TParamType::I4, true},
};
// Shared by Polyline, PolyBezier, PolyBezierTo and Polygon. One VARIANT carries the whole set of
// points, so there is no separate argument for their count.
constexpr TParamDesc PointsArgs[] = {{"Points", TParamType::VARIANT, false}};
// Shared by Rectangle, Ellipse, FillRect and FrameRect. x1 is the one VARIANT and the one entry
// not flagged true, so a single value of whatever variant type can stand alone in a call, while
// y1, x2 and y2 are plain 32-bit integers.
constexpr TParamDesc RectArgs[] = {
    {"x1", TParamType::VARIANT, false},
    {"y1", TParamType::I4, true},
    {"x2", TParamType::I4, true},
    {"y2", TParamType::I4, true},
};
// MoveTo and LineTo use this as their arguments, and the PixelColor get uses it as the index of
// the property, so renaming x or y here changes the names that callers see on three functions.
constexpr TParamDesc PointArgs[] = {{"x", TParamType::I4, false}, {"y", TParamType::I4, false}};
// Eight coordinates for Arc, Chord and Pie, in the order of the C++ parameters. The names are what
// a caller can see, but the position is what binds a value to its parameter, so an entry must not
// be moved without the header.
constexpr TParamDesc FourPointArgs[] = {
    {"x1", TParamType::I4, false},
    {"y1", TParamType::I4, false},
    {"x2", TParamType::I4, false},
    {"y2", TParamType::I4, false},
    {"x3", TParamType::I4, false},
    {"y3", TParamType::I4, false},
    {"x4", TParamType::I4, false},
    {"y4", TParamType::I4, false},
};
// The six coordinates of RoundRect. They equal the first six entries of FourPointArgs, yet need an
// array of their own because the length is part of the description.
constexpr TParamDesc ThreePointArgs[] = {
    {"x1", TParamType::I4, false},
    {"y1", TParamType::I4, false},
    {"x2", TParamType::I4, false},
    {"y2", TParamType::I4, false},
    {"x3", TParamType::I4, false},
    {"y3", TParamType::I4, false},
};
// The string to measure, for the TextWidth and TextHeight gets. Both are properties with an
// argument and return their pixels through IntegerValueResult.
constexpr TParamDesc TextArgs[] = {{"Txt", TParamType::BSTR, false}};
// Two corner pairs, then a separate point x, y, then the string. Txt comes last here but first in
// Textout and WriteRotatedText, which matters to a caller that passes arguments by position.
constexpr TParamDesc WriteRectTextArgs[] = {
    {"x1", TParamType::I4, false},
    {"y1", TParamType::I4, false},
    {"x2", TParamType::I4, false},
    {"y2", TParamType::I4, false},
    {"x", TParamType::I4, false},
    {"y", TParamType::I4, false},
    {"Txt", TParamType::BSTR, false},
};
constexpr TParamDesc PutBstr[] = {{nullptr, TParamType::BSTR, false}};
// The index comes first and the unnamed new value last, as in the C++ parameters. A script's
// PixelColor(3, 4) = c reaches Set_PixelColor as (3, 4, c); Invoke itself receives its arguments
// in reverse, as c, 4, 3.
constexpr TParamDesc PixelPutArgs[] = {
    {"x", TParamType::I4, false},
    {"y", TParamType::I4, false},
    {nullptr, TParamType::VARIANT, false},
};
// Everything after Txt is flagged true. Color and Style are VARIANTs, which can carry the marker
// for an omitted argument themselves; Size, x and y are I4 and have no room for such a marker.
constexpr TParamDesc TextoutArgs[] = {
    {"Txt", TParamType::BSTR, false},
    {"Color", TParamType::VARIANT, true},
    {"Size", TParamType::I4, true},
    {"x", TParamType::I4, true},
    {"y", TParamType::I4, true},
    {"Style", TParamType::VARIANT, true},
};
// Unlike Textout, this function has no arguments for position, colour or size. Angle is a whole
// number, and the help text gives its direction as anticlockwise.
constexpr TParamDesc WriteRotatedTextArgs[] = {
    {"Txt", TParamType::BSTR, false},
    {"Angle", TParamType::I4, false},
};
// Results are described apart from the arguments and by the type pointed at: Get_Width takes an
// int32_t*, and the entry says I4. Each result is an object at namespace scope, so that its
// address is a constant the constexpr table below can use.
constexpr TParamDesc WidthResult = {"Width", TParamType::I4, false};
constexpr TParamDesc HeightResult = {"Height", TParamType::I4, false};
// The result names repeat the parameter names of the header's getters, here RectArray of
// Get_ClipRect. That is why several VARIANT results exist that differ in nothing but the name.
constexpr TParamDesc RectArrayResult = {"RectArray", TParamType::VARIANT, false};
// Shared by eleven gets, from colours and modes to the Jpg, Png and Gif data and the list of font
// names. The type library says no more than VARIANT for them, so a caller learns the real type
// from the value it receives.
constexpr TParamDesc ValueResult = {"Value", TParamType::VARIANT, false};
constexpr TParamDesc FlagResult = {"Flag", TParamType::VARIANT, false};
constexpr TParamDesc ModeResult = {"Mode", TParamType::VARIANT, false};
constexpr TParamDesc PenStyleResult = {"PenStyle", TParamType::VARIANT, false};
// Has the same name as ValueResult but is a 32-bit integer, for PenWidth, TextWidth, TextHeight,
// FontSize and FontStyle. Giving one of these gets &ValueResult would describe an int32_t* as a
// VARIANT*.
constexpr TParamDesc IntegerValueResult = {"Value", TParamType::I4, false};
constexpr TParamDesc StyleResult = {"Style", TParamType::VARIANT, false};
// Bmp has a result name of its own, while Jpg, Png and Gif use ValueResult; the difference follows
// the parameter names in the header and not a different type.
constexpr TParamDesc BmpResult = {"Bmp", TParamType::VARIANT, false};
constexpr TParamDesc PositionResult = {"Position", TParamType::VARIANT, false};
// The result of the FontName get, the one function here that returns a BSTR. By COM's rule the
// string belongs to the caller, who frees it with SysFreeString.
constexpr TParamDesc TextValueResult = {"Value", TParamType::BSTR, false};

// Entries 7 to 71 of IPainter's function table, in order.
constexpr TFuncDesc PainterFuncs[] = {
    DescribeFunc<&IPainter::CreateImage>(3, "CreateImage", ikMethod, CreateImageArgs, nullptr,
                 "Create a image canvas with Width and Height, the default size is 400x300."),
    DescribeFunc<&IPainter::Get_Width>(4, "Width", ikPropertyGet, {}, &WidthResult,
                 "Specifies the horizontal size of the image in pixels."),
    DescribeFunc<&IPainter::Set_Width>(4, "Width", ikPropertyPut, PutI4, nullptr,
                 "Specifies the horizontal size of the image in pixels."),
    DescribeFunc<&IPainter::Get_Height>(5, "Height", ikPropertyGet, {}, &HeightResult,
                 "Specifies the vertical size of the image in pixels."),
    DescribeFunc<&IPainter::Set_Height>(5, "Height", ikPropertyPut, PutI4, nullptr,
                 "Specifies the vertical size of the image in pixels."),
    DescribeFunc<&IPainter::Get_ClipRect>(6, "ClipRect", ikPropertyGet, {}, &RectArrayResult,
                 "Specifies the boundaries of the clipping rectangle."),
    DescribeFunc<&IPainter::Get_CopyMode>(7, "CopyMode", ikPropertyGet, {}, &ValueResult,
                 "Specifies how a graphical image is copied onto the canvas. "),
    DescribeFunc<&IPainter::Set_CopyMode>(7, "CopyMode", ikPropertyPut, PutVariant, nullptr,
                 "Specifies how a graphical image is copied onto the canvas. "),
    DescribeFunc<&IPainter::Get_TextFlag>(8, "TextFlag", ikPropertyGet, {}, &FlagResult,
                 "Specifies how text is written to the canvas."),
    DescribeFunc<&IPainter::Set_TextFlag>(8, "TextFlag", ikPropertyPut, PutVariant, nullptr,
                 "Specifies how text is written to the canvas."),
    DescribeFunc<&IPainter::Get_PenMode>(9, "PenMode", ikPropertyGet, {}, &ModeResult,
                 "Determines how the pen draws lines on the canvas."),
    DescribeFunc<&IPainter::Set_PenMode>(9, "PenMode", ikPropertyPut, PutVariant, nullptr,
                 "Determines how the pen draws lines on the canvas."),
    DescribeFunc<&IPainter::Get_PenColor>(10, "PenColor", ikPropertyGet, {}, &ValueResult,
                 "Determines the color used to draw lines on the canvas."),
    DescribeFunc<&IPainter::Set_PenColor>(10, "PenColor", ikPropertyPut, PutVariant, nullptr,
                 "Determines the color used to draw lines on the canvas."),
    DescribeFunc<&IPainter::Get_PenStyle>(11, "PenStyle", ikPropertyGet, {}, &PenStyleResult,
                 "Determines the style in which the pen draws lines."),
    DescribeFunc<&IPainter::Set_PenStyle>(11, "PenStyle", ikPropertyPut, PutVariant, nullptr,
                 "Determines the style in which the pen draws lines."),
    DescribeFunc<&IPainter::Get_PenWidth>(12, "PenWidth", ikPropertyGet, {}, &IntegerValueResult,
                 "Specifies the maximum width of the pen in pixels."),
    DescribeFunc<&IPainter::Set_PenWidth>(12, "PenWidth", ikPropertyPut, PutI4, nullptr,
                 "Specifies the maximum width of the pen in pixels."),
    DescribeFunc<&IPainter::Get_BrushColor>(13, "BrushColor", ikPropertyGet, {}, &ValueResult,
                 "Indicates the color of the brush."),
    DescribeFunc<&IPainter::Set_BrushColor>(13, "BrushColor", ikPropertyPut, PutVariant, nullptr,
                 "Indicates the color of the brush."),
    DescribeFunc<&IPainter::Get_BrushStyle>(14, "BrushStyle", ikPropertyGet, {}, &StyleResult,
                 "Specifies the pattern for the brush."),
    DescribeFunc<&IPainter::Set_BrushStyle>(14, "BrushStyle", ikPropertyPut, PutVariant, nullptr,
                 "Specifies the pattern for the brush."),
    DescribeFunc<&IPainter::Get_Bmp>(15, "Bmp", ikPropertyGet, {}, &BmpResult,
                 "The binary data of image in Bmp format."),
    DescribeFunc<&IPainter::Get_Jpg>(16, "Jpg", ikPropertyGet, JpgArgs, &ValueResult,
                 "The binary data of image in Jpeg format."),
    DescribeFunc<&IPainter::Get_Png>(17, "Png", ikPropertyGet, {}, &ValueResult,
                 "The binary data of image in Png format."),
    DescribeFunc<&IPainter::Get_Gif>(18, "Gif", ikPropertyGet, {}, &ValueResult,
                 "The binary data of image in Gif format."),
    DescribeFunc<&IPainter::LoadFromFile>(19, "LoadFromFile", ikMethod, FileSpecArgs, nullptr,
                 "Reads the file specified in FilePath and FileName and loads the data into the image object."),
    DescribeFunc<&IPainter::Free>(20, "Free", ikMethod, {}, nullptr,
                 "Destroys an object and frees its associated memory, if necessary."),
    DescribeFunc<&IPainter::SetCanvasColor>(21, "SetCanvasColor", ikMethod, ColorValueArgs, nullptr,
                 "Specifies the background color of the image."),
    DescribeFunc<&IPainter::Get_PenPos>(22, "PenPos", ikPropertyGet, {}, &PositionResult,
                 "Specifies the current drawing position of the Pen.  Read only."),
    DescribeFunc<&IPainter::SaveToFile>(24, "SaveToFile", ikMethod, SaveToFileArgs, nullptr,
                 "Write the image to disk. The Param specifies compression quality for Jpg, or color depth for Gif(value 8/16/32/64/128/256)."),
    DescribeFunc<&IPainter::Polyline>(25, "Polyline", ikMethod, PointsArgs, nullptr,
                 "Draws a series of lines on the canvas with the current pen, connecting each of the points passed to it in Points."),
    DescribeFunc<&IPainter::Rectangle>(26, "Rectangle", ikMethod, RectArgs, nullptr,
                 "Draws a rectangle on the canvas. "),
    DescribeFunc<&IPainter::MoveTo>(27, "MoveTo", ikMethod, PointArgs, nullptr,
                 "Changes the current drawing position to the point (X,Y). "),
    DescribeFunc<&IPainter::LineTo>(28, "LineTo", ikMethod, PointArgs, nullptr,
                 "Draws a line on the canvas from PenPos to the point specified by X and Y, and sets the pen position to (X, Y)."),
    DescribeFunc<&IPainter::Arc>(29, "Arc", ikMethod, FourPointArgs, nullptr,
                 "Draws an arc on the image along the perimeter of the ellipse bounded by the specified rectangle. "),
    DescribeFunc<&IPainter::Chord>(30, "Chord", ikMethod, FourPointArgs, nullptr,
                 "Draws a closed figure represented by the intersection of a line and an ellipse."),
    DescribeFunc<&IPainter::Ellipse>(31, "Ellipse", ikMethod, RectArgs, nullptr,
                 "Draws the ellipse defined by a bounding rectangle on the canvas. "),
    DescribeFunc<&IPainter::FillRect>(32, "FillRect", ikMethod, RectArgs, nullptr,
                 "Fills the specified rectangle on the canvas using the current brush."),
    DescribeFunc<&IPainter::FrameRect>(33, "FrameRect", ikMethod, RectArgs, nullptr,
                 "Draws a rectangle using the Brush of the canvas to draw the border."),
    DescribeFunc<&IPainter::Pie>(34, "Pie", ikMethod, FourPointArgs, nullptr,
                 "Draws a pie-shaped the section of the ellipse bounded by the rectangle (X1, Y1) and (X2, Y2) on the canvas. "),
    DescribeFunc<&IPainter::PolyBezier>(35, "PolyBezier", ikMethod, PointsArgs, nullptr,
                 "Draws a set of Bezier curves."),
    DescribeFunc<&IPainter::PolyBezierTo>(36, "PolyBezierTo", ikMethod, PointsArgs, nullptr,
                 "Draws a set of Bezier curves and updates the value of PenPos."),
    DescribeFunc<&IPainter::Polygon>(37, "Polygon", ikMethod, PointsArgs, nullptr,
                 "Draws a series of lines on the canvas connecting the points passed in and closing the shape by drawing a line from the last point to the first point."),
    DescribeFunc<&IPainter::RoundRect>(38, "RoundRect", ikMethod, ThreePointArgs, nullptr,
                 "Draws a rectangle with rounded corners on the canvas. "),
    DescribeFunc<&IPainter::Refresh>(39, "Refresh", ikMethod, {}, nullptr,
                 "Deselects the Pen, Brush, and Font from the device context."),
    DescribeFunc<&IPainter::Get_TextWidth>(40, "TextWidth", ikPropertyGet, TextArgs, &IntegerValueResult,
                 "Returns the width, in pixels, of a string rendered in the current font. "),
    DescribeFunc<&IPainter::Get_TextHeight>(41, "TextHeight", ikPropertyGet, TextArgs, &IntegerValueResult,
                 "Returns the height, in pixels, of a string rendered in the current font. "),
    DescribeFunc<&IPainter::WriteRectText>(42, "WriteRectText", ikMethod, WriteRectTextArgs, nullptr,
                 "Writes a string inside a clipping rectangle. "),
    DescribeFunc<&IPainter::Get_FontName>(43, "FontName", ikPropertyGet, {}, &TextValueResult,
                 "Identifies the typeface of the font."),
    DescribeFunc<&IPainter::Set_FontName>(43, "FontName", ikPropertyPut, PutBstr, nullptr,
                 "Identifies the typeface of the font."),
    DescribeFunc<&IPainter::Get_FontNames>(44, "FontNames", ikPropertyGet, {}, &ValueResult,
                 "Get the system font names in array of string."),
    DescribeFunc<&IPainter::Get_FontSize>(45, "FontSize", ikPropertyGet, {}, &IntegerValueResult,
                 "Specifies the height of the font in points."),
    DescribeFunc<&IPainter::Set_FontSize>(45, "FontSize", ikPropertyPut, PutI4, nullptr,
                 "Specifies the height of the font in points."),
    DescribeFunc<&IPainter::Get_FontStyle>(46, "FontStyle", ikPropertyGet, {}, &IntegerValueResult,
                 "Determines whether the font is normal, italic, underlined, bold, and so on."),
    DescribeFunc<&IPainter::Set_FontStyle>(46, "FontStyle", ikPropertyPut, PutI4, nullptr,
                 "Determines whether the font is normal, italic, underlined, bold, and so on."),
    DescribeFunc<&IPainter::Get_FontColor>(47, "FontColor", ikPropertyGet, {}, &ValueResult,
                 "Specifies the color of the text."),
    DescribeFunc<&IPainter::Set_FontColor>(47, "FontColor", ikPropertyPut, PutVariant, nullptr,
                 "Specifies the color of the text."),
    DescribeFunc<&IPainter::Get_PixelColor>(48, "PixelColor", ikPropertyGet, PointArgs, &ValueResult,
                 "Specifies the color of the pixels in position to the point (X,Y). "),
    DescribeFunc<&IPainter::Set_PixelColor>(48, "PixelColor", ikPropertyPut, PixelPutArgs, nullptr,
                 "Specifies the color of the pixels in position to the point (X,Y). "),
    DescribeFunc<&IPainter::Textout>(49, "Textout", ikMethod, TextoutArgs, nullptr,
                 "Writes a string on the canvas, starting at the point (X,Y), and then updates the PenPos to the end of the string."),
    DescribeFunc<&IPainter::Get_Version>(23, "Version", ikPropertyGet, {}, &ValueResult,
                 nullptr),
    DescribeFunc<&IPainter::WriteRotatedText>(50, "WriteRotatedText", ikMethod, WriteRotatedTextArgs, nullptr,
                 "Writes a string on the canvas, the string will be rotated anticlockwise by specified angle."),
    DescribeFunc<&IPainter::Get_FontCharset>(51, "FontCharset", ikPropertyGet, {}, &ValueResult,
                 "Specifies the character set of the font."),
    DescribeFunc<&IPainter::Set_FontCharset>(51, "FontCharset", ikPropertyPut, PutVariant, nullptr,
                 "Specifies the character set of the font."),
};

// Entries 7 to 71 make 71 - 7 + 1 = 65 rows. They carry 49 member ids, 3 to 51, because 16
// property puts reuse the id of their get, and 49 + 16 = 65. The check stops a build in which a
// row was added or dropped, but two swapped rows still pass it: the count says nothing about
// order.
static_assert(std::size(PainterFuncs) == 65, "IPainter has 65 functions after IDispatch's");

// The closing 7 is the table entry of the first function, after three of IUnknown and four of
// IDispatch, so row i, counted from 0, stands for entry 7 + i: Version is row 61 and entry 68.
// TYPEFLAG_FDUAL tells clients that they may call through the function table as well as through
// Invoke, and TYPEFLAG_FOLEAUTOMATION promises automation types, which I4, BSTR and VARIANT are.
constexpr TInterfaceDesc PainterInterfaces[] = {{
    "IPainter",
    IID_IPainter,
    "Dispatch interface for Painter Object",
    TYPEFLAG_FDUAL | TYPEFLAG_FOLEAUTOMATION | TYPEFLAG_FDISPATCHABLE,
    "IDispatch",
    PainterFuncs,
    uint16_t(std::size(PainterFuncs)),
    7,
}};

// CLASS_Painter is also the id under which InitializePainterUnit adds the class factory, so a
// client that reads it here can ask DllGetClassObject for it; the two places must keep the same
// id. The class points at element 0 of the interface table instead of repeating it, so IPainter
// has to stay first if another interface is added.
constexpr TCoClassDesc PainterClasses[] = {{
    "Painter",
    CLASS_Painter,
    "Painter Object",
    TYPEFLAG_FCANCREATE,
    &PainterInterfaces[0],
}};

// The root that ties the tables together. As a constant expression it is complete before code of
// the library runs, and InitializePainterUnit depends on that, since it passes the description to
// LoadTypeLibFromDescription from the library's constructor function. Both counts are computed
// from their arrays, so another interface or class needs no number changed here.
constexpr TTypeLibDesc PainterLibrary = {
    TypeLibDescMagic,
    TypeLibDescVersion,
    "VorelTavi",
    LIBID_VorelTavi,
    "VorelTavi Library",
    1,
    0,
    0x0409,
    PainterInterfaces,
    uint16_t(std::size(PainterInterfaces)),
    PainterClasses,
    uint16_t(std::size(PainterClasses)),
};

}  // namespace

// Exported as a pointer so that a program referring to it gets the address of the library's own
// description, never a copy of it.
extern "C" __attribute__((visibility("default"))) const TTypeLibDesc* const VtTypeLibrary = &PainterLibrary;
