#pragma once

#include <QImage>
#include <cstdint>
#include <string_view>

namespace datora {

// A picture compiled into the program as ready pixels and found by its name, as a program
// finds its resources. The build writes one such object per picture (app/resources/
// embed_image.cpp makes it from an image file), so that showing the picture needs no decoding
// at start-up. Each registers itself while the program starts and lives as long as it.
class ImageResource {
public:
    // The pixels are width * height, row by row, in QImage::Format_ARGB32_Premultiplied: the
    // format Qt keeps a translucent pixmap in, so QPixmap::fromImage takes them as they are.
    ImageResource(const char* name, int width, int height, const std::uint32_t* pixels);
    ImageResource(const ImageResource&) = delete;
    ImageResource& operator=(const ImageResource&) = delete;

private:
    friend QImage FindImageResource(std::string_view name);

    const char* name_;
    int width_;
    int height_;
    const std::uint32_t* pixels_;
    const ImageResource* next_;
};

// The picture registered under the name, as an image over the compiled-in pixels themselves
// (read-only, not copied); a null image when the program has none of that name.
QImage FindImageResource(std::string_view name);

} // namespace datora
