// Small video files for the tests, the bench and the fuzz seeds, written
// from known 4:2:0 pictures: YUV4MPEG2, raw planes, and an encoded file made
// through libavcodec.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// One yuv420p picture: planes Y (w x h), U and V ((w+1)/2 x (h+1)/2).
struct YuvPicture {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> y, u, v;
    int chromaWidth() const { return (width + 1) / 2; }
    int chromaHeight() const { return (height + 1) / 2; }
};

// A textured picture that moves by index pixels to the right: every
// picture of a sequence differs, and Y, U and V all vary.
YuvPicture movingPicture(int width, int height, int index);

// Pictures 0 .. count - 1 of that motion.
std::vector<YuvPicture> movingPictures(int width, int height, int count);

// One colour all over.
YuvPicture flatPicture(int width, int height, uint8_t y, uint8_t u, uint8_t v);

// The planes of each picture one after the other (a raw .yuv file).
std::string rawBytes(const std::vector<YuvPicture>& pictures);

// A YUV4MPEG2 file: header (with extra tags such as "XCOLORRANGE=FULL"),
// then "FRAME\n" and the planes for each picture.
std::string y4mBytes(const std::vector<YuvPicture>& pictures, const std::string& extraTags = "");

void writeFile(const std::string& path, const std::string& bytes);

// Encodes the pictures with FFmpeg's codec (e.g. "ffv1", "mpeg4") into a
// container chosen by the extension of path (.mkv, .avi, ...). Aborts the
// test program when FFmpeg fails: the test inputs are ours.
// encoderOptions: the encoder's options as "name=value:name=value" (e.g.
// "refs=1:g=5"), over the helper's own (10 frames a group, no B-frames,
// quantiser 2).
void encodeVideo(const std::string& path, const std::vector<YuvPicture>& pictures, const std::string& codec,
                 const std::string& encoderOptions = "");
