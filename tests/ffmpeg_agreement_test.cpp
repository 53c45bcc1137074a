// TDLS, EPZS and UMH against FFmpeg's own: libavfilter's mestimate and the
// runner search the same .y4m, and every block of every pair must have the
// same vector. The sequence is a textured background whose motion changes
// from frame to frame (so EPZS's temporal and accelerated predictors
// matter) with a box moving its own way, and noise. The sizes are a whole
// number of blocks and also not: there FFmpeg searches only the whole
// blocks, and their candidates stay within the part of the frame those
// blocks tile, while the background moves towards the partial column and row.
#include "tests/support.h"

#include "video/tests/ffmpeg_mestimate.h"
#include "video/tests/video_files.h"

#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <random>

#include <gtest/gtest.h>

namespace {

constexpr int frames = 9;

// Smooth texture: random values on an 8-pixel grid, bilinear between.
std::vector<uint8_t> smoothTexture(int w, int h, unsigned seed)
{
    std::mt19937 random(seed);
    const int gw = w / 8 + 2, gh = h / 8 + 2;
    std::vector<int> grid(size_t(gw * gh));
    for (int& g : grid) g = int(random() % 200) + 28;
    std::vector<uint8_t> t(size_t(w * h));
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const int gx = x / 8, gy = y / 8, fx = x % 8, fy = y % 8;
            const int top = grid[gy * gw + gx] * (8 - fx) + grid[gy * gw + gx + 1] * fx;
            const int bottom = grid[(gy + 1) * gw + gx] * (8 - fx) + grid[(gy + 1) * gw + gx + 1] * fx;
            t[size_t(y * w + x)] = uint8_t((top * (8 - fy) + bottom * fy + 32) / 64);
        }
    return t;
}

std::vector<YuvPicture> sequence(int width, int height)
{
    const int margin = 40;
    const int tw = width + 2 * margin, th = height + 2 * margin;
    const std::vector<uint8_t> background = smoothTexture(tw, th, 7), box = smoothTexture(64, 48, 11);
    // Where frame k reads the background: the motion speeds up and turns.
    const int ox[frames] = {0, 2, 5, 9, 12, 14, 15, 14, 11};
    const int oy[frames] = {0, -1, -1, 0, 2, 5, 7, 8, 8};
    std::mt19937 random(3);
    std::vector<YuvPicture> pictures;
    for (int k = 0; k < frames; ++k) {
        YuvPicture p = flatPicture(width, height, 0, 128, 128);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                int v = background[size_t((y + margin + oy[k]) * tw + x + margin + ox[k])];
                const int bx = x - (40 + 5 * k), by = y - (30 + 3 * k);
                if (bx >= 0 && bx < 64 && by >= 0 && by < 48) v = box[size_t(by * 64 + bx)];
                v += int(random() % 5) - 2;
                p.y[size_t(y * width + x)] = uint8_t(std::clamp(v, 0, 255));
            }
        pictures.push_back(std::move(p));
    }
    return pictures;
}

// The runner's blocks of every pass, from its --vectors file.
std::vector<std::vector<MestimateBlock>> runnerBlocks(const QString& input, const QString& vectors, const char* key,
                                                      int block, int range)
{
    const RunnerResult r = runner({"--method", key, "--quiet", "--block", QString::number(block), "--range",
                                   QString::number(range), "--vectors", vectors, input});
    EXPECT_EQ(r.exitCode, 0) << r.err;
    std::vector<std::vector<MestimateBlock>> passes;
    const std::vector<std::string> csv = lines(vectors);
    for (size_t i = 1; i < csv.size(); ++i) {
        int pass, x, y, mx, my, drawn;
        if (std::sscanf(csv[i].c_str(), "%d,%d,%d,%d,%d,%d", &pass, &x, &y, &mx, &my, &drawn) != 6) {
            ADD_FAILURE() << csv[i];
            break;
        }
        if (size_t(pass) >= passes.size()) passes.resize(size_t(pass) + 1);
        passes[size_t(pass)].push_back({x, y, mx, my});
    }
    return passes;
}

struct Case {
    const char* key;    // mecompare's
    const char* ffmpeg; // mestimate's
    int block, range;
};

struct Size {
    int width, height;
    std::vector<Case> cases;
};

const Size sizes[] = {
    {192, 128, {{"tdls", "tdls", 16, 7}, {"epzs", "epzs", 16, 7}, {"umh", "umh", 16, 7},
                {"tdls", "tdls", 8, 4},  {"epzs", "epzs", 8, 4},  {"umh", "umh", 8, 4},
                {"tdls", "tdls", 32, 12}, {"epzs", "epzs", 32, 12}, {"umh", "umh", 32, 12},
                {"epzs", "epzs", 8, 16}, {"umh", "umh", 8, 16}}},
    // 22.5 x 15.6 blocks of 16, 11.25 x 7.8 of 32.
    {360, 250, {{"tdls", "tdls", 16, 7}, {"epzs", "epzs", 16, 7}, {"umh", "umh", 16, 7},
                {"tdls", "tdls", 32, 16}, {"epzs", "epzs", 32, 16}, {"umh", "umh", 32, 16}}},
};

TEST(FfmpegAgreement, EncoderSearchesGiveFfmpegsVectors)
{
    QTemporaryDir dir;
    for (const Size& size : sizes) {
        const int width = size.width, height = size.height;
        const QString input = dir.path() + "/moving.y4m";
        writeFile(input.toStdString(), y4mBytes(sequence(width, height)));
        for (const Case& c : size.cases) {
            const std::string label = std::to_string(width) + "x" + std::to_string(height) + " " + c.key + " " +
                                      std::to_string(c.block) + "x" + std::to_string(c.block) + " p " +
                                      std::to_string(c.range);
            const auto ours = runnerBlocks(input, dir.path() + "/v.csv", c.key, c.block, c.range);
            const auto theirs = ffmpegMestimate(input.toStdString(), c.ffmpeg, c.block, c.range);
            // FFmpeg never sends the last frame on: one pair fewer.
            ASSERT_EQ(ours.size(), size_t(frames - 1)) << label;
            ASSERT_EQ(theirs.size(), size_t(frames - 2)) << label;
            int moved = 0, differing = 0;
            for (size_t k = 0; k < theirs.size(); ++k) {
                // Both search the whole blocks alone.
                ASSERT_EQ(ours[k].size(), size_t((width / c.block) * (height / c.block))) << label;
                ASSERT_EQ(theirs[k].size(), ours[k].size()) << label;
                for (size_t i = 0; i < ours[k].size(); ++i) {
                    const MestimateBlock& a = ours[k][i];
                    const MestimateBlock& b = theirs[k][i];
                    moved += a.mx != a.x || a.my != a.y;
                    if (a == b) continue;
                    if (++differing <= 5)
                        ADD_FAILURE() << label << " pair " << k << " block (" << a.x << "," << a.y << "): ours ("
                                      << a.mx - a.x << "," << a.my - a.y << "), FFmpeg's (" << b.mx - b.x << ","
                                      << b.my - b.y << ")";
                }
            }
            EXPECT_EQ(differing, 0) << label;
            // The motion is real: most blocks move.
            EXPECT_GT(moved, int(theirs.size() * ours[0].size()) / 2) << label;
        }
    }
}

} // namespace
