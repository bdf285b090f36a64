/*
 * Maps five file extensions to three graphic classes for the picture loader and withdraws them
 * again.
 */
#include "platform/vcl/PictureFormats.h"
#include "platform/vcl/Icon.h"
#include "platform/vcl/Jpeg.h"
#include "platform/vcl/Metafile.h"

void RegisterPictureFormats() {
    TPicture::RegisterFileFormat("ico", "Icon", GraphicClassOf<TIcon>());
    TPicture::RegisterFileFormat("wmf", "Metafile", GraphicClassOf<TMetafile>());
    TPicture::RegisterFileFormat("emf", "Enhanced Metafile", GraphicClassOf<TMetafile>());
    TPicture::RegisterFileFormat("jpeg", "JPEG Image File", GraphicClassOf<TJPEGImage>());
    TPicture::RegisterFileFormat("jpg", "JPEG Image File", GraphicClassOf<TJPEGImage>());
}

// Removal goes by class, not by extension, so the single TMetafile call drops both wmf and emf.
void UnregisterPictureFormats() {
    TPicture::UnregisterGraphicClass(GraphicClassOf<TJPEGImage>());
    TPicture::UnregisterGraphicClass(GraphicClassOf<TMetafile>());
    TPicture::UnregisterGraphicClass(GraphicClassOf<TIcon>());
}
