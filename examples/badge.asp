<%@ Language="VBScript" %><%
' A square badge with a frame and a caption written at an angle.
Dim P
Set P = Server.CreateObject("VorelTavi.Painter")
P.CreateImage 160, 160
P.SetCanvasColor "navy"
P.BrushColor = "gold"
P.FrameRect 6, 6, 154, 154
P.FontName = "Arial"
P.FontSize = 16
P.FontColor = "white"
P.MoveTo 30, 130
P.WriteRotatedText "VERIFIED", 45

Response.ContentType = "image/bmp"
Response.BinaryWrite P.Bmp
%>
