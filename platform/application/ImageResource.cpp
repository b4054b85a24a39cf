#include "platform/application/ImageResource.h"

namespace datora {

namespace {

// The registered pictures, the last registered first. Constant-initialised, so it is empty
// before any registration runs, whatever the order of the program's static objects.
constinit const ImageResource* registered = nullptr;

} // namespace

ImageResource::ImageResource(const char* name, int width, int height, const std::uint32_t* pixels)
    : name_(name), width_(width), height_(height), pixels_(pixels), next_(registered) {
    registered = this;
}

QImage FindImageResource(std::string_view name) {
    for (const ImageResource* image = registered; image != nullptr; image = image->next_) {
        if (name == image->name_) {
            // The const constructor keeps the pixels where they are; a change would copy them.
            return QImage(reinterpret_cast<const uchar*>(image->pixels_), image->width_,
                          image->height_, image->width_ * qsizetype(sizeof(std::uint32_t)),
                          QImage::Format_ARGB32_Premultiplied);
        }
    }
    return QImage();
}

} // namespace datora
