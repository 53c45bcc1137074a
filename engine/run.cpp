#include "engine/run.h"

#include "core/exceptions.h"
#include "methods/flow_readers.h"
#include "core/kitti_flow.h"
#include "core/pass_summary.h"
#include "methods/imported_field.h"

#include <QFileInfo>

#include <chrono>
#include <cmath>

namespace {

// The size of a frame: its picture's, or its luma's when it has no picture.
QSize frameSize(const Frame& f)
{
    if (!f.picture.isNull()) return f.picture.size();
    return f.luma ? QSize(f.luma->width, f.luma->height) : QSize();
}

} // namespace

Run::Run(const MethodRow& method, std::shared_ptr<FrameSource> source, const RunOptions& options,
         WorkStore* memory)
    : method_(method), source_(std::move(source)), options_(options),
      ownStore_(memory ? nullptr : std::make_unique<WorkStore>()), store_(memory ? memory : ownStore_.get())
{
    store_->state = RunTotals{};
    store_->blockHistory.clear();
    // The samples' and the dense motion's memory kept.
    store_->field.startSamples();
    std::vector<FieldSample> samples = std::move(store_->field.samples);
    DenseMotion dense = std::move(store_->field.dense);
    store_->field = VectorField{};
    store_->field.samples = std::move(samples);
    store_->field.dense = std::move(dense);
    // Room for every sample of the method's grid: no pass allocates.
    if (method.grid) store_->field.samples.reserve(size_t(method.grid->samples()));
}

Run::Tick Run::tick(int32_t count)
{
    if (count <= frameIndex()) return Tick::summary;
    pass();
    return Tick::pass;
}

void Run::load(int slot, int32_t n)
{
    const bool picture = options_.pictures || method_.readsPictures();
    const double heldUp = source_->heldUpMilliseconds();
    Frame f = source_->frame(n, picture ? FrameNeeds::picture : FrameNeeds::lumaOnly);
    heldUpMs_ += source_->heldUpMilliseconds() - heldUp;
    FrameSlot& s = slots_[slot];
    source_->recycle(std::move(s.frame.picture));
    s.frame = std::move(f);
    ++s.loads;
}

std::optional<FlowTruth> Run::readTruth(const TruthFiles& files, int width, int height)
{
    if (files.flow.empty() || !QFileInfo(QString::fromStdString(files.flow)).isFile()) return std::nullopt;
    return readFlowAs(files.format, files.flow, width, height, std::move(spareTruth_));
}

TruthMasks Run::readMasks(const TruthFiles& files, const FlowTruth& truth) const
{
    TruthMasks masks = readTruthMasks(files.occluded, files.invalid, truth.width, truth.height);
    if (!files.nonOccludedFlow.empty() && QFileInfo(QString::fromStdString(files.nonOccludedFlow)).isFile())
        masks.occluded = kittiOcclusion(truth, files.nonOccludedFlow);
    return masks;
}

const PassResult& Run::pass()
{
    const auto start = std::chrono::steady_clock::now();
    heldUpMs_ = 0; // (a pass that failed may have waited)
    RunTotals& s = store_->state;
    const int32_t k = s.frameIndex;
    int newSlot = -1; // alternating loads: the slot frame k + 1 went into
    int slotOfT = 0;
    if (method_.loading == FrameLoading::alternating && k != 0) {
        // Frame k + 1 replaces frame k - 1: in slot 0 at odd k, in slot 1 at even k.
        newSlot = k % 2 == 1 ? 0 : 1;
        load(newSlot, k + 1);
        slotOfT = 1 - newSlot;
    } else {
        load(0, k);
        load(1, k + 1);
    }
    const Frame& frameT = slots_[slotOfT].frame;
    const Frame& frameT1 = slots_[1 - slotOfT].frame;
    const QSize sizeT = frameSize(frameT);
    // Read once for every run over the sequence (core/truth_share.h).
    const TruthFiles truthFiles = source_->truthFiles(k);
    std::shared_ptr<PairTruth> pairTruth = source_->truth(k, [&] {
        const TruthFiles& files = truthFiles;
        PairTruth read;
        try {
            read.flow = readTruth(files, sizeT.width(), sizeT.height());
            if (read.flow) read.masks = readMasks(files, *read.flow);
        } catch (const Exception& e) {
            read.flow.reset();
            read.masks = {};
            read.problem = e.Message();
            read.error = std::current_exception();
        }
        return read;
    });
    if (pairTruth->error && options_.badTruthEndsRun) std::rethrow_exception(pairTruth->error);
    const FlowTruth* truth = pairTruth->flow ? &*pairTruth->flow : nullptr;
    const TruthMasks& masks = pairTruth->masks;

    complete_ = false;
    const LumaPair::Size lumaSize = method_.grid ? LumaPair::Size::view : LumaPair::Size::own;
    luma_.update(lumaSize, {frameT.picture, frameT.luma}, {frameT1.picture, frameT1.luma});
    const auto searchStart = std::chrono::steady_clock::now();
    try {
        method_.pass(*store_, {k, frameT.picture, frameT1.picture, luma_.frameT(), luma_.frameT1(), method_.blockMethod,
                              options_.block, options_.hornSchunck,
                              options_.estimateFile ? options_.estimateFile(k, truthFiles) : std::string(),
                              frameT1.codecVectors.get()});
    } catch (const EEstimateUnreadable& e) {
        // A pair another method left no estimate of: said, and left out.
        last_ = PassResult{};
        last_.k = k;
        last_.field = &store_->field;
        last_.leftOut = e.Message();
        keepTruth(std::move(pairTruth));
        s.frameIndex = k + 1;
        complete_ = true;
        return last_;
    } catch (const Exception& e) {
        // Frames that cannot be searched (too small for a block, too large):
        // the message names them, as any frame error does.
        throw EInvalidGraphic(source_->describeFrame(k) + " and the next frame cannot be searched: " + e.Message() +
                              ".");
    }
    const double searchMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - searchStart).count();
    const VectorField& field = store_->field;
    last_ = PassResult{};
    last_.k = k;
    if (newSlot >= 0) {
        last_.loaded[newSlot] = k + 1;
    } else {
        last_.loaded[0] = k;
        last_.loaded[1] = k + 1;
    }
    last_.field = &field;
    field.forEachSample([&](const FieldSample& s) { last_.drawn += s.drawn; });
    takeStatistics();
    last_.quality = measurePass(field, luma_.frameT(), luma_.frameT1(), truth, &store_->halfSamples);
    std::optional<DenseQuality> dense;
    if (truth) dense = measureDense(field, *truth, masks);
    keepTruth(std::move(pairTruth));
    s.frameIndex = k + 1;
    last_.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() - heldUpMs_;
    last_.metrics = summarisePass(method_.key, field, last_.quality, last_.ms);
    last_.metrics.dense = dense;
    last_.truthProblem = truth_->problem;
    last_.metrics.searchMs = searchMs;
    // Another method's results, read from files: what it took is not known.
    last_.metrics.timed = method_.family != MethodFamily::imported;
    last_.metrics.withoutVectors = !field.withoutVectors.empty();
    means_.add(last_.metrics);
    complete_ = true;
    return last_;
}

void Run::keepTruth(std::shared_ptr<PairTruth> truth)
{
    if (truth_ && truth_.use_count() == 1 && truth_->flow) spareTruth_ = std::move(*truth_->flow);
    truth_ = std::move(truth);
}

// The statistics a method keeps, sample by sample in visiting order: the
// lengths of the vectors drawn, the class of every sample, and then the
// pass's figures and the run totals.
void Run::takeStatistics()
{
    RunTotals& r = store_->state;
    const bool statistics = method_.keepsStatistics, counts = method_.keepsCounts;
    if (statistics || counts)
        store_->field.forEachSample([&](const FieldSample& s) {
            if (statistics && s.drawn) addDrawnDistance(r, s);
            if (counts) classifyVector(r, s);
        });
    last_.center = r.centerCount;
    last_.noncenter = r.noncenterCount;
    if (!statistics) return;
    const PassStatistics p = frameStatistics(r);
    last_.statistics = p;
}

RunFigures Run::figures() const
{
    const RunTotals& s = store_->state;
    RunFigures f;
    f.passes = s.frameIndex;
    // Averages divide by the passes the run has made: the frame index, which
    // each pass moves on by one; a run of no passes has none.
    if (method_.keepsStatistics && s.frameIndex != 0)
        f.averages = RunFigures::Averages{(long double)s.distanceTotal / (long double)s.frameIndex,
                                          (long double)s.frequencyTotal / (long double)s.frameIndex};
    if (method_.keepsCounts) f.counts = RunFigures::Counts{s.centerCount, s.noncenterCount};
    f.means = means_.means();
    return f;
}

std::optional<std::pair<double, double>> Run::truthAt(const FieldSample& s) const
{
    double u, v;
    if (!complete_ || !truth_ || !truth_->flow || !::truthAt(*truth_->flow, store_->field, s, u, v)) return std::nullopt;
    return std::pair{u, v};
}
