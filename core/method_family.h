// The families of methods, in the order the tables and the report group
// them: a paper's comparison reads pixel methods, block searches, dense
// flow, the codec's own vectors and results imported from elsewhere.
#pragma once

#include <array>

enum class MethodFamily {
    pixel,    // the window's four pixel methods (they read the pictures, on their 352 x 288 view)
    block,    // the block searches, on luma at the frame's own size
    dense,    // dense flow: a vector per pixel of luma at the frame's own size (runner: --method dense)
    codec,    // the vectors a video's encoder chose
    imported, // another method's results, read from files (runner: --estimate)
};

inline constexpr std::array<MethodFamily, 5> methodFamilies = {MethodFamily::pixel, MethodFamily::block, MethodFamily::dense,
                                                               MethodFamily::codec, MethodFamily::imported};

// How tables and the report name a family.
constexpr const char* familyName(MethodFamily f)
{
    constexpr const char* names[] = {"pixel methods", "block searches", "dense flow", "codec", "imported"};
    return names[int(f)];
}

// The family's word in a table's family column.
constexpr const char* familyKey(MethodFamily f)
{
    constexpr const char* keys[] = {"pixel", "block", "dense", "codec", "imported"};
    return keys[int(f)];
}
