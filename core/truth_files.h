// Where the known motion of a pair lies and in which form: a Middlebury
// .flo beside the frames, or the files of a benchmark's own layout (a KITTI
// 16-bit PNG, a Spring .flo5, masks in folders of their own).
#pragma once

#include <string>

enum class TruthFormat {
    flo,      // Middlebury .flo (core/flow_truth.h)
    kittiPng, // KITTI's 16-bit PNG (core/kitti_flow.h)
    flo5,     // Spring's HDF5 at twice the frame's resolution (flo5/spring_flow.h)
};

struct TruthFiles {
    std::string flow; // empty: the pair has no truth
    TruthFormat format = TruthFormat::flo;
    std::string occluded, invalid; // mask pictures, set where non-zero; empty or absent: none
    // KITTI: the flow of the non-occluded pixels; a pixel valid in flow but
    // not here is occluded.
    std::string nonOccludedFlow;
};
