// The component's automation interface: identifiers and the IPainter function table, whose order after
// IUnknown and IDispatch is fixed for good (entries 7 to 71).
#pragma once
#include "platform/ole/Com.h"
#include "platform/ole/TypeInfo.h"
#include "platform/ole/Variant.h"

// {439CAD78-B809-4F5E-93AC-EC443413B68F}
inline constexpr GUID LIBID_VorelTavi = {0x439CAD78, 0xB809, 0x4F5E,
                                         {0x93, 0xAC, 0xEC, 0x44, 0x34, 0x13, 0xB6, 0x8F}};
// {D6CCF947-1876-4D71-B482-AA29BB9CC1F3}
inline constexpr GUID IID_IPainter = {0xD6CCF947, 0x1876, 0x4D71,
                                      {0xB4, 0x82, 0xAA, 0x29, 0xBB, 0x9C, 0xC1, 0xF3}};
// {74465EA8-74DF-4467-B47E-3A4362D80EBB}
inline constexpr GUID CLASS_Painter = {0x74465EA8, 0x74DF, 0x4467,
                                       {0xB4, 0x7E, 0x3A, 0x43, 0x62, 0xD8, 0x0E, 0xBB}};

// Clients that bind early call these functions by position, so the declaration order is the
// contract. The numbers on the right count from 0 over the whole table: IUnknown takes 0 to 2,
// IDispatch 3 to 6, and CreateImage is 7. They are not the member ids that late-bound callers use;
// Get_Width is entry 8 but has id 4. A function inserted after entry 14 would push Get_TextFlag to
// 16, and a client built earlier that calls entry 15 would reach the wrong function. A signature
// change also needs its row in PainterFuncs changed.
struct IPainter : IDispatch {
    virtual HRESULT CreateImage(int32_t Width, int32_t Height) = 0;                        // 7
    // A readable and writable property takes two entries here but one member id in the type
    // library, where the get and the put are told apart by their invoke kind. The HRESULT is the
    // status, so the value itself travels through the pointer.
    virtual HRESULT Get_Width(int32_t* Width) = 0;                                         // 8
    virtual HRESULT Set_Width(int32_t Width) = 0;                                          // 9
    virtual HRESULT Get_Height(int32_t* Height) = 0;                                       // 10
    virtual HRESULT Set_Height(int32_t Height) = 0;                                        // 11
    // There is no matching Set_ function, so the property is read-only for clients; the same holds
    // for the image data, PenPos, the text measures, FontNames and Version.
    virtual HRESULT Get_ClipRect(VARIANT* RectArray) = 0;                                  // 12
    // By COM's rule a VARIANT filled in by a getter belongs to the caller, who releases it with
    // VariantClear.
    virtual HRESULT Get_CopyMode(VARIANT* Value) = 0;                                      // 13
    // A VARIANT passed by value stays the caller's under COM's rules: an implementation that wants
    // to keep its contents has to copy them and must not clear the argument.
    virtual HRESULT Set_CopyMode(VARIANT Value) = 0;                                       // 14
    virtual HRESULT Get_TextFlag(VARIANT* Flag) = 0;                                       // 15
    virtual HRESULT Set_TextFlag(VARIANT Flag) = 0;                                        // 16
    virtual HRESULT Get_PenMode(VARIANT* Mode) = 0;                                        // 17
    virtual HRESULT Set_PenMode(VARIANT Mode) = 0;                                         // 18
    virtual HRESULT Get_PenColor(VARIANT* Value) = 0;                                      // 19
    virtual HRESULT Set_PenColor(VARIANT Value) = 0;                                       // 20
    virtual HRESULT Get_PenStyle(VARIANT* PenStyle) = 0;                                   // 21
    virtual HRESULT Set_PenStyle(VARIANT PenStyle) = 0;                                    // 22
    virtual HRESULT Get_PenWidth(int32_t* Value) = 0;                                      // 23
    virtual HRESULT Set_PenWidth(int32_t Value) = 0;                                       // 24
    virtual HRESULT Get_BrushColor(VARIANT* Value) = 0;                                    // 25
    virtual HRESULT Set_BrushColor(VARIANT Value) = 0;                                     // 26
    virtual HRESULT Get_BrushStyle(VARIANT* Style) = 0;                                    // 27
    virtual HRESULT Set_BrushStyle(VARIANT Style) = 0;                                     // 28
    virtual HRESULT Get_Bmp(VARIANT* Bmp) = 0;                                             // 29
    // The argument of the property comes before the result pointer. The other functions that both
    // take arguments and return a value, Get_TextWidth, Get_TextHeight and Get_PixelColor, keep
    // the same order.
    virtual HRESULT Get_Jpg(int32_t Quality, VARIANT* Value) = 0;                          // 30
    virtual HRESULT Get_Png(VARIANT* Value) = 0;                                           // 31
    virtual HRESULT Get_Gif(VARIANT* Value) = 0;                                           // 32
    // As an input string, FileSpec is allocated and freed by the caller, so an implementation must
    // copy it if it needs the text after returning.
    virtual HRESULT LoadFromFile(BSTR FileSpec) = 0;                                       // 33
    virtual HRESULT Free() = 0;                                                            // 34
    virtual HRESULT SetCanvasColor(VARIANT Value) = 0;                                     // 35
    virtual HRESULT Get_PenPos(VARIANT* Position) = 0;                                     // 36
    virtual HRESULT SaveToFile(BSTR FileSpec, int32_t Param) = 0;                          // 37
    virtual HRESULT Polyline(VARIANT Points) = 0;                                          // 38
    // Ellipse, FillRect and FrameRect have this same signature, with x1 alone as a VARIANT, and
    // all four share one argument list in the type library. Changing the types of one means giving
    // it a list of its own.
    virtual HRESULT Rectangle(VARIANT x1, int32_t y1, int32_t x2, int32_t y2) = 0;         // 39
    virtual HRESULT MoveTo(int32_t x, int32_t y) = 0;                                      // 40
    virtual HRESULT LineTo(int32_t x, int32_t y) = 0;                                      // 41
    virtual HRESULT Arc(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                        int32_t x4, int32_t y4) = 0;                                       // 42
    virtual HRESULT Chord(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                          int32_t x4, int32_t y4) = 0;                                     // 43
    virtual HRESULT Ellipse(VARIANT x1, int32_t y1, int32_t x2, int32_t y2) = 0;           // 44
    virtual HRESULT FillRect(VARIANT x1, int32_t y1, int32_t x2, int32_t y2) = 0;          // 45
    virtual HRESULT FrameRect(VARIANT x1, int32_t y1, int32_t x2, int32_t y2) = 0;         // 46
    virtual HRESULT Pie(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3, int32_t y3,
                        int32_t x4, int32_t y4) = 0;                                       // 47
    virtual HRESULT PolyBezier(VARIANT Points) = 0;                                        // 48
    virtual HRESULT PolyBezierTo(VARIANT Points) = 0;                                      // 49
    virtual HRESULT Polygon(VARIANT Points) = 0;                                           // 50
    virtual HRESULT RoundRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x3,
                              int32_t y3) = 0;                                             // 51
    virtual HRESULT Refresh() = 0;                                                         // 52
    virtual HRESULT Get_TextWidth(BSTR Txt, int32_t* Value) = 0;                           // 53
    virtual HRESULT Get_TextHeight(BSTR Txt, int32_t* Value) = 0;                          // 54
    // Here the string follows the coordinates, while Textout and WriteRotatedText take it first.
    virtual HRESULT WriteRectText(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t x,
                                  int32_t y, BSTR Txt) = 0;                                // 55
    virtual HRESULT Get_FontName(BSTR* Value) = 0;                                         // 56
    virtual HRESULT Set_FontName(BSTR Value) = 0;                                          // 57
    virtual HRESULT Get_FontNames(VARIANT* Value) = 0;                                     // 58
    virtual HRESULT Get_FontSize(int32_t* Value) = 0;                                      // 59
    virtual HRESULT Set_FontSize(int32_t Value) = 0;                                       // 60
    virtual HRESULT Get_FontStyle(int32_t* Value) = 0;                                     // 61
    virtual HRESULT Set_FontStyle(int32_t Value) = 0;                                      // 62
    virtual HRESULT Get_FontColor(VARIANT* Value) = 0;                                     // 63
    virtual HRESULT Set_FontColor(VARIANT Value) = 0;                                      // 64
    virtual HRESULT Get_PixelColor(int32_t x, int32_t y, VARIANT* Value) = 0;              // 65
    // The new value follows the index x, y, as automation expects of a property put with
    // arguments.
    virtual HRESULT Set_PixelColor(int32_t x, int32_t y, VARIANT Value) = 0;               // 66
    // Late-bound callers may pass less than the full list, but a caller through the function table
    // has to supply all six arguments.
    virtual HRESULT Textout(BSTR Txt, VARIANT Color, int32_t Size, int32_t x, int32_t y,
                            VARIANT Style) = 0;                                            // 67
    // Position and member id part ways here: the function is entry 68 but has id 23, between
    // PenPos with 22 and SaveToFile with 24. Sorting the functions by id would therefore break the
    // table.
    virtual HRESULT Get_Version(VARIANT* Value) = 0;                                       // 68
    virtual HRESULT WriteRotatedText(BSTR Txt, int32_t Angle) = 0;                         // 69
    virtual HRESULT Get_FontCharset(VARIANT* Value) = 0;                                   // 70
    virtual HRESULT Set_FontCharset(VARIANT Value) = 0;                                    // 71

protected:
    // Protected, so that deleting through an IPainter pointer does not compile; clients end their
    // use with Release. It is not virtual because a virtual destructor would add entries to the
    // function table that the type library does not describe.
    ~IPainter() = default;
};

// The type library's description, exported under the name the platform's loader looks for.
extern "C" const TTypeLibDesc* const VtTypeLibrary;
