<%@ Language="VBScript" %><%
' Loads a picture from the page's folder and writes a caption on a band across its foot.
Dim P, w, h
Set P = Server.CreateObject("VorelTavi.Painter")
P.LoadFromFile Server.MapPath("landscape.bmp")
w = P.Width
h = P.Height

P.BrushColor = "black"
P.FillRect 0, h - 26, w, h
P.FontName = "Arial"
P.Textout "Lake Tavi at noon", "white", 11, 8, h - 22

P.BrushColor = "white"
P.FrameRect 0, 0, w, h

Response.ContentType = "image/bmp"
Response.BinaryWrite P.Bmp
%>
