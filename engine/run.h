// A run: one method over the frame pairs (0, 1), (1, 2), ... of a source.
// Frames in, a vector field and numbers out; any front end drives it:
//
//     Run run(*findMethodRow("ds"), openSequence("frames/"));
//     while (run.tick(count) == Run::Tick::pass) use(*run.lastPass());
//     use(run.figures());
//
// A run speaks numbers only: what the window's labels show of them is the
// presentation layer's (presentation/run_captions.h).
//
// A run owns everything its passes need (the method's working memory, unless
// a front end lends it some, the two frames, their luma, the known motion),
// so runs are independent and several may work at once on threads of their
// own. A source is read by one run at a time (runs side by side each read
// their own view of one frame store); the run keeps it alive.
#pragma once

#include "core/dense_quality.h"
#include "core/flow_truth.h"
#include "core/frame_source.h"
#include "core/pass_metrics.h"
#include "core/picture_luma.h"
#include "core/quality.h"
#include "core/run_means.h"
#include "engine/method_registry.h"
#include "engine/pass_statistics.h"
#include "store/work_store.h"

#include <QImage>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

struct RunOptions {
    BlockParams block;    // block size and search range of the block methods
    // false: a method that reads only luma (a block search) asks the source
    // for the luma alone, which spares a video its RGB conversion; the
    // frame slots then hold no picture.
    bool pictures = true;
    // Horn-Schunck's weight, iterations and pyramid levels (hs, hs-pyramid).
    HornSchunckParams hornSchunck{};
    // An imported method (MethodFamily::imported): the file of its estimate
    // of the pair (k, k + 1), whose truth is truth.
    std::function<std::string(int32_t k, const TruthFiles& truth)> estimateFile;
    // A truth (or mask) that fails to read raises, as a bad frame does; when
    // false the pass goes on without the dense measures and says why in its
    // truthProblem (the runner's single inputs).
    bool badTruthEndsRun = true;
};

struct PassResult {
    int32_t k = 0;                // the pair (k, k + 1)
    const VectorField* field = nullptr;
    int32_t drawn = 0;            // samples the panel draws a vector for
    std::optional<PassStatistics> statistics; // methods that keep statistics
    int32_t center = 0, noncenter = 0;        // the run's counts so far (methods that keep counts)
    // The frame each slot loaded for the pass (see Run::frameSlot), -1 for
    // a slot that kept its frame.
    int32_t loaded[2] = {-1, -1};
    PassQuality quality;
    // The figures of --metrics; its meanMotion is the mean motion over all
    // samples in double, where distancePerFrame counts the drawn ones only.
    PassMetrics metrics;
    // An imported method's pair without a readable estimate: the message
    // naming its file. The pass then has an empty field and no figures, and
    // the run's means leave it out.
    std::string leftOut;
    double ms = 0;                // what the pass took, loading and measuring included (not
                                  // waiting for other runs that share the frames)
    // Why the pair's truth could not be read (RunOptions::badTruthEndsRun
    // false): the pass has no dense measures. Empty otherwise.
    std::string truthProblem;
};

// The run's figures over its passes so far.
struct RunFigures {
    int32_t passes = 0; // the frame index
    // Methods that keep statistics, once a pass is made: the run averages of
    // "Distance per frame" and "Search frequency" (the float totals over the
    // passes, as extended quotients).
    struct Averages {
        long double distance, frequency;
    };
    std::optional<Averages> averages;
    // Methods that keep counts: the samples whose vector is at most 2 from
    // the center (city-block), and the others.
    struct Counts {
        int32_t center, noncenter;
    };
    std::optional<Counts> counts;
    // The run means of the passes' figures, and their dense measures added
    // up (core/run_means.h).
    RunMeans means;
};

class Run {
public:
    // The command's start: clears what the method keeps (its counts and run
    // averages); the first pass is (0, 1).
    // memory: working memory to lend the run instead of making its own, so
    // that a front end making many runs, one after another, saves the fresh
    // pages (its record starts from zero; what its planes hold does not
    // matter, as every pass fills what it reads). It must outlive the run and
    // serve no other run meanwhile.
    Run(const MethodRow& method, std::shared_ptr<FrameSource> source, const RunOptions& options = {},
        WorkStore* memory = nullptr);
    Run(const Run&) = delete;
    Run& operator=(const Run&) = delete;

    const MethodRow& method() const { return method_; }
    FrameSource& source() { return *source_; }

    // One tick of the window: while count (the front end reads it from its
    // count box or option at every tick) is above the frame index, one pass,
    // otherwise the summary (the run's figures are then final).
    enum class Tick { pass, summary };
    Tick tick(int32_t count);

    // The pass over (frameIndex, frameIndex + 1); advances the frame index.
    // Raises the error of a frame or truth file that cannot be read, or of
    // frames the method cannot search, before anything of the pass is shown
    // (a frame that did load stays loaded: see frameSlot).
    const PassResult& pass();

    // Passes made so far: the frame index of the next pass.
    int32_t frameIndex() const { return store_->state.frameIndex; }
    // The last pass, once a pass has run to its end.
    const PassResult* lastPass() const { return complete_ ? &last_ : nullptr; }
    RunFigures figures() const;
    const RunTotals& state() const { return store_->state; }
    WorkStore& store() { return *store_; }

    // The two frames as two controls would show them: slot 0 frame T and
    // slot 1 frame T + 1, except that alternating loads put frame k + 1 into
    // the slot that held frame k - 1. Each slot counts its loads.
    struct FrameSlot {
        Frame frame;
        int loads = 0;
    };
    const FrameSlot& frameSlot(int slot) const { return slots_[slot]; }
    // The luma of the last pass's frames, as its quality was measured on.
    LumaView lumaT() const { return luma_.frameT(); }
    LumaView lumaT1() const { return luma_.frameT1(); }
    // The known motion (u, v) for sample s of the last pass, where the
    // quality measures take it; none without truth or where it is unknown.
    std::optional<std::pair<double, double>> truthAt(const FieldSample& s) const;
    // The known motion of the last pass's frame T; null without truth.
    const FlowTruth* truth() const { return complete_ && truth_ && truth_->flow ? &*truth_->flow : nullptr; }

private:
    void load(int slot, int32_t n);
    std::optional<FlowTruth> readTruth(const TruthFiles& files, int width, int height);
    TruthMasks readMasks(const TruthFiles& files, const FlowTruth& truth) const;
    void takeStatistics();
    // Makes truth the last pass's; the one before goes to the next read,
    // unless another run still holds it.
    void keepTruth(std::shared_ptr<PairTruth> truth);

    const MethodRow& method_;
    std::shared_ptr<FrameSource> source_;
    RunOptions options_;
    std::unique_ptr<WorkStore> ownStore_; // none when the memory is lent
    WorkStore* store_;
    FrameSlot slots_[2];
    LumaPair luma_;
    double heldUpMs_ = 0; // this pass's loads waiting for other runs of the frames
    std::shared_ptr<PairTruth> truth_; // the last pass's, perhaps shared with other runs
    FlowTruth spareTruth_; // the truth before last, its memory read into next
    PassResult last_;
    bool complete_ = false;
    RunMeanSums means_;
};
