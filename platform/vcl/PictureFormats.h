// The picture loader's formats that the platform brings beside the bitmap: icons, metafiles and JPEG.
// Start-up calls the registration once, before any picture loads a file; shut-down the removal.
#pragma once

void RegisterPictureFormats();
void UnregisterPictureFormats();
