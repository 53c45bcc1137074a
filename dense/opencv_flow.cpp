#include "dense/opencv_flow.h"

#include "core/exceptions.h"
#include "methods/dense_field.h"
#include "store/work_store.h"

#include <opencv2/core.hpp>
#include <opencv2/core/utility.hpp>
#include <opencv2/video/tracking.hpp>

#include <algorithm>
#include <cmath>
#include <mutex>
#include <string>
#include <vector>

namespace {

// What a run of an OpenCV method keeps from pass to pass: its DIS object
// (made once for its preset), the flow and pyrlk's points.
struct OpenCvWork : MethodWork {
    int disPreset = -1;
    cv::Ptr<cv::DISOpticalFlow> dis;
    cv::Mat flow;
    std::vector<cv::Point2f> points, tracked;
    std::vector<uchar> status;
    std::vector<float> error;
};

// The luma as OpenCV's 8-bit picture, without copying it.
cv::Mat matOf(LumaView luma)
{
    return cv::Mat(luma.height, luma.width, CV_8UC1, const_cast<uint8_t*>(luma.pixels), size_t(luma.stride));
}

// Runs flow with OpenCV on one thread; OpenCV's refusal of the frames
// becomes the message of frames that cannot be searched. The thread count
// is OpenCV's process-wide setting and changing it rebuilds its thread pool,
// which is not safe while another run's call is inside OpenCV: it is set
// once, before the first call of any run.
template <class Flow>
void withOpenCv(const PassInput& in, Flow flow)
{
    if (in.lumaT.width != in.lumaT1.width || in.lumaT.height != in.lumaT1.height)
        throw Exception("the two frames differ in size");
    static std::once_flag oneThread;
    std::call_once(oneThread, [] { cv::setNumThreads(1); });
    try {
        flow(matOf(in.lumaT), matOf(in.lumaT1));
    } catch (const cv::Exception& e) {
        throw Exception("OpenCV refuses them (" + e.err + ")"); // its reason, without where in its code
    }
}

// The flow (CV_32FC2, the frame's size) into the field, pixel by pixel.
void denseFieldOf(const cv::Mat& flow, WorkStore& w, const PassInput& in)
{
    beginDenseField(w.field, in);
    for (int y = 0; y < flow.rows; ++y) setDenseRow(w.field, y, flow.ptr<float>(y));
}

// The coarsest pyramid level OpenCV's DIS takes for frames of this size,
// by its own rule (DISOpticalFlowImpl::calc: the level where the largest
// motion it looks for, a quarter of the larger side, is one patch, and no
// deeper than a patch fits the smaller side); where that lies below the
// preset's finest level, its fallback (autoSelectPatchSizeAndScales), which
// takes the level from the width alone and starts from level 0 or deeper.
int disCoarsestScale(int width, int height, int patchSize, int finestScale)
{
    const int smaller = std::min(width, height) / patchSize;
    const int bySize =
        std::min(int(std::log(std::max(width, height) / (4.0 * patchSize)) / std::log(2.0) + 0.5),
                 smaller > 0 ? int(std::log(double(smaller)) / std::log(2.0)) : -1);
    if (bySize >= finestScale) return bySize;
    return std::max(0, int(std::floor(std::log2((2.0f * float(width)) / (5.0f * float(patchSize))))));
}

void disPass(WorkStore& w, const PassInput& in, int preset)
{
    OpenCvWork& work = workOf<OpenCvWork>(w.methodWork);
    // A run's first pass makes its DIS object, so no run inherits another's.
    if (work.disPreset != preset || in.k == 0) {
        work.dis = cv::DISOpticalFlow::create(preset);
        work.disPreset = preset;
    }
    // DIS starts from the flow it is handed when that has the frames' size:
    // handed none, every pair is found afresh, as OpenCV's own call finds it.
    work.flow.release();
    // Where a side of that level is shorter than a patch, DIS reads past its
    // planes (OpenCV 4.6 crashes on a 100 x 24 pair): such frames are
    // refused, as frames a method cannot search.
    const int patch = work.dis->getPatchSize();
    const int coarsest = disCoarsestScale(in.lumaT.width, in.lumaT.height, patch, work.dis->getFinestScale());
    if ((in.lumaT.width >> coarsest) < patch || (in.lumaT.height >> coarsest) < patch)
        throw Exception("the frames are too small for DIS at this preset (" + std::to_string(in.lumaT.width) + " x " +
                        std::to_string(in.lumaT.height) + ": its pyramid's coarsest level, " +
                        std::to_string(coarsest) + ", would be less than a patch of " + std::to_string(patch) +
                        " pixels high or wide)");
    withOpenCv(in, [&](const cv::Mat& t, const cv::Mat& t1) { work.dis->calc(t, t1, work.flow); });
    denseFieldOf(work.flow, w, in);
}

} // namespace

void disUltrafastPass(WorkStore& w, const PassInput& in) { disPass(w, in, cv::DISOpticalFlow::PRESET_ULTRAFAST); }
void disFastPass(WorkStore& w, const PassInput& in) { disPass(w, in, cv::DISOpticalFlow::PRESET_FAST); }
void disMediumPass(WorkStore& w, const PassInput& in) { disPass(w, in, cv::DISOpticalFlow::PRESET_MEDIUM); }

void farnebackPass(WorkStore& w, const PassInput& in)
{
    OpenCvWork& work = workOf<OpenCvWork>(w.methodWork);
    withOpenCv(in, [&](const cv::Mat& t, const cv::Mat& t1) {
        cv::calcOpticalFlowFarneback(t, t1, work.flow, 0.5, 3, 15, 3, 5, 1.2, 0);
    });
    denseFieldOf(work.flow, w, in);
}

void pyrlkPass(WorkStore& w, const PassInput& in)
{
    OpenCvWork& work = workOf<OpenCvWork>(w.methodWork);
    work.points.clear();
    for (int y = 0; y + 8 <= in.lumaT.height; y += 7)
        for (int x = 0; x + 8 <= in.lumaT.width; x += 7) work.points.emplace_back(float(x) + 3.5f, float(y) + 3.5f);
    beginFlowField(w.field, in);
    if (work.points.empty()) return;
    withOpenCv(in, [&](const cv::Mat& t, const cv::Mat& t1) {
        cv::calcOpticalFlowPyrLK(t, t1, work.points, work.tracked, work.status, work.error);
    });
    for (size_t i = 0; i < work.points.size(); ++i) {
        if (!work.status[i]) continue;
        const int x = int(work.points[i].x - 3.5f), y = int(work.points[i].y - 3.5f);
        // The motion in float as OpenCV gives it: the tracked point minus the start.
        const float u = work.tracked[i].x - work.points[i].x, v = work.tracked[i].y - work.points[i].y;
        addFlowSample(w.field, x, y, u, v, CellRect{x, y, 7, 7});
    }
}

std::string openCvVersion() { return CV_VERSION; }
