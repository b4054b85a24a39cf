// A build tool: reads a picture with Qt's image readers and writes a C++ source that compiles
// it into the program as an image resource (platform/application/ImageResource.h), its pixels
// already in the format a translucent pixmap is kept in, so that the program decodes and
// converts nothing when it shows it.
//
//   embed_image IMAGE NAME OUTPUT.cpp
//
// The output names the image file without its folder, so it is the same wherever the source
// and build trees are.
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <cstdint>
#include <cstdio>
#include <string>

namespace {

std::string Hex(std::uint32_t pixel) {
    char text[11];
    std::snprintf(text, sizeof text, "0x%08x", static_cast<unsigned>(pixel));
    return text;
}

std::string Source(const std::string& fileName, const std::string& name, const QImage& image) {
    const std::string width = std::to_string(image.width());
    const std::string height = std::to_string(image.height());
    std::string out = "// " + fileName + " as the image resource \"" + name + "\": " + width +
                      " x " + height + " pixels in\n" +
                      "// QImage::Format_ARGB32_Premultiplied. Written by embed_image at build "
                      "time.\n"
                      "#include \"platform/application/ImageResource.h\"\n"
                      "\n"
                      "#include <cstdint>\n"
                      "\n"
                      "namespace {\n"
                      "\n"
                      "const std::uint32_t kPixels[] = {\n";
    for (int y = 0; y < image.height(); ++y) {
        const auto* row = reinterpret_cast<const std::uint32_t*>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            out += (x % 8 == 0 ? "    " : " ") + Hex(row[x]) + ",";
            if (x % 8 == 7 || x + 1 == image.width()) {
                out += "\n";
            }
        }
    }
    out += "};\n"
           "\n"
           "const datora::ImageResource kResource(\"" +
           name + "\", " + width + ", " + height +
           ", kPixels);\n"
           "\n"
           "} // namespace\n";
    return out;
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: embed_image IMAGE NAME OUTPUT.cpp\n");
        return 2;
    }
    const QString path = QString::fromLocal8Bit(argv[1]);
    QImageReader reader(path);
    // The conversion QPixmap::fromImage makes of a translucent picture, done here once.
    const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.isNull()) {
        std::fprintf(stderr, "embed_image: %s: %s\n", argv[1],
                     reader.errorString().toLocal8Bit().constData());
        return 1;
    }
    const std::string source = Source(QFileInfo(path).fileName().toStdString(), argv[2], image);
    std::FILE* file = std::fopen(argv[3], "wb");
    bool written = file != nullptr;
    if (written) {
        written = std::fwrite(source.data(), 1, source.size(), file) == source.size();
        written = std::fclose(file) == 0 && written;
    }
    if (!written) {
        std::fprintf(stderr, "embed_image: cannot write %s\n", argv[3]);
        return 1;
    }
    return 0;
}
