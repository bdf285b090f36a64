<%@ Language="VBScript" %><%
' A line graph of a week of temperatures, drawn as a polyline over a grid.
Option Explicit

Dim readings, points(), i, P, x0, y0, stepX
readings = Array(12, 15, 11, 18, 21, 19, 24)
x0 = 40 : y0 = 220 : stepX = 55

Set P = Server.CreateObject("VorelTavi.Painter")
P.CreateImage 420, 260
P.SetCanvasColor "ivory"

' grid lines every five degrees
P.PenColor = "gainsboro"
For i = 0 To 6
    P.MoveTo x0, y0 - i * 30
    P.LineTo x0 + 6 * stepX, y0 - i * 30
Next

' the readings as a polyline: one row per point, and a spare last row that is not read
ReDim points(UBound(readings) + 1, 1)
For i = 0 To UBound(readings)
    points(i, 0) = x0 + i * stepX
    points(i, 1) = y0 - readings(i) * 6
Next
P.PenColor = "crimson"
P.PenWidth = 2
P.Polyline points

P.BrushColor = "crimson"
For i = 0 To UBound(readings)
    P.Ellipse points(i, 0) - 3, points(i, 1) - 3, points(i, 0) + 3, points(i, 1) + 3
Next

Response.ContentType = "image/bmp"
Response.BinaryWrite P.Bmp
%>
