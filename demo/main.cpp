// mecompare-demo FOLDER [FRAMES]: writes a synthetic frame sequence with
// known motion and says what the motion is. mecompare-demo --describe only
// says it. mecompare-demo --subpixel FOLDER [FRAMES]: the sequence whose
// motion is a fraction of a pixel.
#include "demo/demo_sequence.h"
#include "demo/subpixel_sequence.h"

#include <cstdio>
#include <cstdlib>
#include <string>

int main(int argc, char** argv)
{
    if (argc == 2 && std::string(argv[1]) == "--describe") {
        std::printf("%s\n", demoMotionText().c_str());
        return 0;
    }
    const bool subpixel = argc >= 2 && std::string(argv[1]) == "--subpixel";
    const int first = subpixel ? 2 : 1; // FOLDER's place
    if (argc < first + 1 || argc > first + 2) {
        std::fprintf(stderr, "usage: mecompare-demo [--subpixel] FOLDER [FRAMES] | --describe\n");
        return 2;
    }
    const char* folder = argv[first];
    const int frames = argc == first + 2 ? std::atoi(argv[first + 1]) : 31;
    if (frames < 2 || frames > 100000) {
        std::fprintf(stderr, "mecompare-demo: FRAMES must be a number from 2 to 100000, not '%s'\n", argv[first + 1]);
        return 2;
    }
    const bool written = subpixel ? writeSubpixelSequence(folder, frames) : writeDemoSequence(folder, frames);
    if (!written) {
        std::fprintf(stderr, "mecompare-demo: cannot write frames into \"%s\"\n", folder);
        return 1;
    }
    std::printf("Wrote \"I (0).bmp\" to \"I (%d).bmp\" and their known motion \"I (0).flo\" to \"I (%d).flo\" into "
                "%s\n%s\n",
                frames - 1, frames - 2, folder, (subpixel ? subpixelMotionText() : demoMotionText()).c_str());
    return 0;
}
