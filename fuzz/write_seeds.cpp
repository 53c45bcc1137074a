// Writes the seed corpus: one bitmap of every encoding users meet.
#include "tests/bmp_builder.h"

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
    return 0;
}
