// The frames of a folder of numbered pictures: the files whose names share a
// pattern with one run of digits ("frame_0001.png", "img7.jpg",
// "000000_10.png": the last run of digits in the name numbers the frame), in
// numeric order, the first number being frame 0.
#pragma once

#include <QStringList>

#include <string>
#include <vector>

// One pattern of names and its frames in order: prefix, the number, suffix.
struct FramePattern {
    std::string prefix, suffix; // "frame_", ".png"
    std::vector<std::string> files; // the names, frame 0 first
    std::vector<long long> numbers; // the number each name carries
    // How messages show the pattern: "frame_#.png".
    std::string shown() const { return prefix + "#" + suffix; }
};

// Whether name ends as a picture Qt reads (".png", ".jpg", ...).
bool isPictureName(const QString& name);

// Every pattern among names (file names of one folder; names that are no
// picture Qt reads, or that carry no digits, are not frames), each in
// numeric order, by prefix then suffix.
std::vector<FramePattern> framePatterns(const QStringList& names);

// The first gap of a pattern: "frame_0005.png is missing after
// frame_0004.png", "frame_1.png and frame_01.png both number 1"; empty when
// its numbers run on without one.
std::string patternProblem(const FramePattern& pattern);

// The one pattern of the folder's pictures; empty files and why otherwise
// (none, two patterns named, a gap).
FramePattern folderFrames(const std::string& folder, std::string& problem);

// Whether folder holds any picture with a number (a frame of some pattern);
// with besidesOwnFrames, false too where any of them is an "I (n).bmp".
bool holdsPictures(const std::string& folder, bool besidesOwnFrames = false);
