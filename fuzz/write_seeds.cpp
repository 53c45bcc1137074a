// Writes the seed corpus: one bitmap of every encoding users meet, and PNGs
// of 8 and 16 bits, grey, colour and with alpha (the other pictures a
// folder's frames may be).
#include "tests/bmp_builder.h"

#include <QImage>

#include <cstdio>
#include <fstream>

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: write-seeds FOLDER\n");
        return 2;
    }
    for (const BitmapVariant& v : bitmapVariants()) {
        std::ofstream(std::string(argv[1]) + "/" + v.name + ".bmp", std::ios::binary) << v.bytes;
    }
    const struct {
        const char* name;
        QImage::Format format;
    } pngs[] = {{"png-8-colour", QImage::Format_RGB32},      {"png-8-alpha", QImage::Format_ARGB32},
                {"png-8-grey", QImage::Format_Grayscale8},   {"png-16-grey", QImage::Format_Grayscale16},
                {"png-16-colour", QImage::Format_RGBX64}};
    for (const auto& p : pngs) {
        QImage image(7, 5, QImage::Format_ARGB32);
        for (int y = 0; y < 5; ++y)
            for (int x = 0; x < 7; ++x) image.setPixel(x, y, qRgba(37 * x, 51 * y, 255 - 30 * x, 100 + 20 * y));
        if (!image.convertToFormat(p.format).save(QString(argv[1]) + "/" + p.name + ".png")) return 1;
    }
    return 0;
}
