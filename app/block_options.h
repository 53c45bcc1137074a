// The 演算法 menu's choices for the block searches: block size, search range
// and matching direction (ties and precision have their own items). Each
// holds from the next run on, for the rest of the session.
#pragma once

#include <span>

struct BlockSizeChoice {
    int side;            // 8, 16 or 32
    const char* caption; // its radio item under "Block size"
};

std::span<const BlockSizeChoice> blockSizeChoices();
void chooseBlockSize(const BlockSizeChoice& choice);
