<%@ Language="VBScript" %><%
' A bar chart of monthly sales with a title, value labels and month names.
Option Explicit

Const ChartWidth = 480
Const ChartHeight = 320
Const ChartLeft = 50
Const Bottom = 280
Const BarWidth = 50
Const Gap = 18

Dim months, sales, colours, top, i, x, barHeight, P
months = Array("Jan", "Feb", "Mar", "Apr", "May", "Jun")
sales = Array(120, 185, 150, 210, 95, 240)
colours = Array("steelblue", "seagreen", "darkorange", "firebrick", "slateblue", "goldenrod")

Set P = Server.CreateObject("VorelTavi.Painter")
P.CreateImage ChartWidth, ChartHeight
P.FontName = "Arial"
P.Textout "Sales per month", "black", 14, 150, 10

' axes
P.PenColor = "black"
P.MoveTo ChartLeft, 40
P.LineTo ChartLeft, Bottom
P.LineTo ChartWidth - 10, Bottom

top = 0
For i = 0 To UBound(sales)
    If sales(i) > top Then top = sales(i)
Next

For i = 0 To UBound(sales)
    x = ChartLeft + Gap + i * (BarWidth + Gap)
    barHeight = Int(sales(i) * 200 / top)
    P.BrushColor = colours(i)
    P.FillRect x, Bottom - barHeight, x + BarWidth, Bottom
    ' text is written on the brush colour: white, like the canvas
    P.BrushColor = "white"
    P.Textout CStr(sales(i)), "black", 9, x + 12, Bottom - barHeight - 16
    P.Textout months(i), "dimgray", 9, x + 12, Bottom + 6
Next

Response.ContentType = "image/bmp"
Response.BinaryWrite P.Bmp
%>
