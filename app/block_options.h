// The 演算法 menu's choices for the block searches: block size, partitions,
// search range and matching direction (ties and precision have their own items). Each
// holds from the next run on, for the rest of the session.
#pragma once

#include <span>

struct BlockSizeChoice {
    int side;            // 8, 16 or 32
    const char* caption; // its radio item under "Block size"
};

std::span<const BlockSizeChoice> blockSizeChoices();
void chooseBlockSize(const BlockSizeChoice& choice);

// The smallest partition of a 16 x 16 macroblock (blocks/partition_search.h).
struct PartitionChoice {
    int smallest;        // 16, 8 or 4
    const char* caption; // its radio item under "Partitions"
};

std::span<const PartitionChoice> partitionChoices();
// 8 and 4 choose 16 x 16 blocks too (a smaller or larger block size chooses
// whole blocks again), and weigh the partitions' bits by lambda_motion of
// QP 28, the runner's default (the window's searches minimise the SAD).
void choosePartitions(const PartitionChoice& choice);
