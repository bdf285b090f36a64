#include "platform/vcl/JpegError.h"
#include "platform/vcl/JpegCodec.h"

namespace {

void EscapeFromLibjpeg(j_common_ptr info) {
    auto* manager = reinterpret_cast<TJpegErrorManager*>(info->err);
    std::longjmp(manager->Escape, 1);
}

// Warnings and traces stay silent: the component never writes to the process's streams.
void DiscardMessage(j_common_ptr) {}

}  // namespace

jpeg_error_mgr* InitJpegErrorManager(TJpegErrorManager& manager) {
    jpeg_error_mgr* base = jpeg_std_error(&manager.Base);
    base->error_exit = EscapeFromLibjpeg;
    base->output_message = DiscardMessage;
    return base;
}

void RaiseJpegError(int messageCode) {
    throw EJPEG(Format("JPEG error #%d", messageCode));
}
