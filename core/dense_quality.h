// Dense measures: every pixel with known motion against the field, as the
// optical-flow benchmarks measure an estimate (Middlebury, MPI-Sintel, KITTI).
//
// Forward fields (p in frame T): each pixel of T takes the motion of the
// sample whose cell it lies in (where cells overlap, the one visited last);
// a pixel no cell covers has no estimate. Backward fields (blocks of T + 1
// matched in T): each block is compared on the pixels of its match in T,
// whose true motion should be the block's motion T -> T + 1 (minus the
// literature's vector q - p); a pixel of T under several matches counts once
// for each, one under none has no estimate.
//
// Per comparison, in double: EPE = |e - t| (e the estimate, t the truth);
// AE = acos(((e, 1) . (t, 1)) / (|(e, 1)| |(t, 1)|)) in degrees, the two
// lengths each a square root as Middlebury's code takes them, the cosine
// clamped to [-1, 1] (Middlebury's angular error); Fl when EPE > 3 px and
// EPE > 5 % of |t| (KITTI); px1/px3/px5 when EPE < 1, 3, 5 px. Pixels whose
// truth is unknown (|u| or |v| above 1e9, not a number) or that the invalid
// mask marks are left out. Where an occlusion mask is given, each comparison
// also goes to the occluded or the non-occluded part by its pixel of T.
// Against a truth finer than the frame (Spring's .flo5, 2 x 2 values per
// pixel in the frame's pixels), as the Spring benchmark evaluates: each
// pixel's estimate is compared with each of its four truth values and its
// EPE is the least of the four (Mehl et al., "Spring: A High-Resolution
// High-Detail Dataset and Benchmark for Scene Flow, Optical Flow and
// Stereo", CVPR 2023; the benchmark site's evaluation, get_errors_flow in
// its springeval/management/commands/evaluation.py, takes the minimum over
// the four per pixel, in the frame's pixels); Fl, as there, is that EPE
// against 5 % of the longest of the four; px1/px3/px5 follow the EPE, AE is
// against the nearest value. A pixel with any of its four unknown is left out (the
// benchmark's minimum is NaN there). The masks stay in the frame's pixels.
// Sums are kept, not means, so that passes and sequences add up into means
// weighted by pixel.
#pragma once

#include "core/flow_truth.h"
#include "core/vector_field.h"

#include <cstdint>
#include <string>
#include <vector>

// Masks beside the truth, in frame T's pixels; empty when absent. Nonzero:
// occluded, or left out.
struct TruthMasks {
    std::vector<uint8_t> occluded;
    std::vector<uint8_t> invalid;
};

// Reads the masks (set where non-zero: Sintel's 0/255, or 0/1) from the PNG files named, where they exist;
// raises EInvalidGraphic naming the file when one cannot be read or is not
// width x height.
TruthMasks readTruthMasks(const std::string& occludedPath, const std::string& invalidPath, int width, int height);

struct DenseSums {
    int64_t pixels = 0; // comparisons
    double epe = 0, angle = 0;
    int64_t fl = 0, px1 = 0, px3 = 0, px5 = 0;

    void add(double eu, double ev, double tu, double tv);
    // The estimate against the n values a finer truth has for its pixel
    // (Spring's 2 x 2): EPE the least of their EPEs, Fl against the longest
    // of them, AE against the nearest; n = 1 is add().
    void addNearest(double eu, double ev, const double (*truth)[2], int n);
    void add(const DenseSums& other);
    // Means and shares (0..1); NaN without comparisons.
    double meanEpe() const;
    double meanAngle() const;
    double share(int64_t DenseSums::*count) const;
};

enum class DenseRegion { all, nonOccluded, occluded };

struct DenseQuality {
    DenseSums region[3];       // by DenseRegion
    bool occlusionMask = false; // the occluded / non-occluded sums mean something
    bool backward = false;      // coverage below means something
    int64_t truthPixels = 0;    // pixels of T with truth, not left out
    int64_t estimated = 0;      // of those, the ones with an estimate
    // Pixels of T (all of them) under no match, one, several: backward fields.
    int64_t coveredNever = 0, coveredOnce = 0, coveredMore = 0;

    const DenseSums& operator[](DenseRegion r) const { return region[int(r)]; }
    double density() const; // estimated / truthPixels, 0..1; NaN without truth
    // coveredNever, coveredOnce or coveredMore over all pixels of T.
    double coveredShare(int64_t DenseQuality::*count) const;
    void add(const DenseQuality& other);
};

DenseQuality measureDense(const VectorField& field, const FlowTruth& truth, const TruthMasks& masks);

// The field as a Middlebury .flo of its input frames' size (inputWidth x
// inputHeight where the method searched a view of them): forward fields as the
// motion T -> T + 1 of every pixel of T, backward fields as the vector
// q - p (T + 1 -> T) of every pixel of T + 1, from the cell it lies in;
// pixels without a vector hold 1e10 (unknown).
FlowTruth fieldAsFlow(const VectorField& field);
