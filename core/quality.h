// How good a pass's vectors are.
//
// Prediction: every sample's cell in the frame p lies in is compared with the
// cell of the same size displaced by q - p in the other frame; the squared
// luma differences of all cells are summed in integers, and
// PSNR = 10 log10(255^2 / MSE) in double over the pixels compared. Pixels
// whose displaced twin falls outside the other frame are left out, with
// their undisplaced twin; cell pixels outside their own frame are left out.
// Zero motion: the same cells with q = p, the baseline a method must beat.
// An MSE of 0 gives +inf; no pixel compared gives NaN.
//
// A dense flow's field (continuous vectors, subpel 0): every pixel x of each
// cell in T is compared with T + 1 at x + (q - p) by bilinear interpolation
// (core/bilinear_sample.h), the squared differences in double, unrounded, as
// the literature warps a frame; a pixel whose match lands outside
// [0, width - 1] x [0, height - 1] of T + 1 is left out of the prediction
// (not of the zero-motion baseline) and counted.
//
// Accuracy, when the known motion of the pair is given: the end-point error
// EPE = |motion - truth| (motion T -> T + 1, in pixels), with the truth taken
// at p for forward fields and, for backward fields (blocks of T + 1 matched
// in T), at the centre pixel of the matched cell in T. Samples whose truth is
// unknown are left out. An outlier has EPE > 3 px and EPE > 5 % of |truth|
// (core/outlier.h).
#pragma once

#include "core/flow_truth.h"
#include "core/luma_plane.h"
#include "core/vector_field.h"

#include <cstdint>

class HalfSamplePlanes;

struct PassQuality {
    uint64_t squaredError = 0;     // sum over the prediction's pixels
    int64_t pixels = 0;
    uint64_t squaredErrorZero = 0; // the same with zero motion
    // A dense flow's field: its prediction's sum in double, which psnr()
    // reads instead of squaredError.
    bool continuous = false;
    double squaredErrorContinuous = 0;
    int64_t pixelsZero = 0;
    int64_t truthSamples = 0;      // samples whose truth is known (0 without truth)
    double epeSum = 0;
    int64_t outlierCount = 0;

    double psnr() const
    {
        return continuous ? psnrOf(squaredErrorContinuous, pixels) : psnrOf(squaredError, pixels);
    }
    double psnrZero() const { return psnrOf(squaredErrorZero, pixelsZero); }
    double meanEpe() const;      // NaN without known truth
    double outlierShare() const; // 0..1; NaN without known truth

    // The pixels the baseline compares whose match lands outside the other
    // frame (left out of the prediction).
    int64_t leftOut() const { return pixelsZero - pixels; }

    static double psnrOf(uint64_t squaredError, int64_t pixels);
    static double psnrOf(double squaredError, int64_t pixels);
};

// The known motion (u, v) of sample s where the measures take it: at p for
// forward fields, at the centre pixel of the matched cell in T for backward
// ones; false where truth has none.
bool truthAt(const FlowTruth& truth, const VectorField& field, const FieldSample& s, double& u, double& v);

// frameT and frameT1 are the luma of frames T and T + 1 at the size the field
// was found on. truth may be null. A refined field's matches are
// interpolated (core/luma_interpolation.h) from searchPlanes, the half
// samples of the frame q lies in that its search made in this pass (any
// more the cells read are made there too), or from planes made here when it
// is null or set to other pixels.
PassQuality measurePass(const VectorField& field, const LumaView& frameT, const LumaView& frameT1,
                        const FlowTruth* truth, HalfSamplePlanes* searchPlanes = nullptr);
