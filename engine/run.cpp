#include "engine/run.h"

#include "core/conversions.h"
#include "core/exceptions.h"
#include "core/pass_summary.h"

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
      ownStore_(memory ? nullptr : std::make_unique<WorkStore>()), store_(memory ? memory : ownStore_.get()),
      labels_(commandLabels(method))
{
    store_->state = TRunState{};
    store_->planes.lastLuminanceKey = 0;
    store_->blockHistory.clear();
    std::vector<FieldSample> samples = std::move(store_->field.samples); // keeps its capacity
    samples.clear();
    store_->field = VectorField{};
    store_->field.samples = std::move(samples);
    // Room for every sample of the method's grid: no pass allocates.
    if (method.grid) store_->field.samples.reserve(size_t(method.grid->samples()));
}

LabelModel Run::commandLabels(const MethodRow& method)
{
    LabelModel l;
    if (method.keepsStatistics) {
        l.set(LabelId::label12, "0.0");
        l.set(LabelId::label14, "0.0");
    }
    return l;
}

Run::Tick Run::tick(const std::string& countText)
{
    const int32_t count = StrToInt(countText);
    if (count > frameIndex()) {
        pass();
        return Tick::pass;
    }
    summarise();
    return Tick::summary;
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

std::optional<FlowTruth> Run::readTruth(int32_t k, int width, int height)
{
    const std::string name = source_->truthFileName(k);
    if (name.empty() || !QFileInfo(QString::fromStdString(name)).isFile()) return std::nullopt;
    return readFlowFile(name, width, height, std::move(spareTruth_));
}

TruthMasks Run::readMasks(int32_t k, const FlowTruth& truth) const
{
    // "I (k).occ.png" and "I (k).invalid.png" beside "I (k).flo".
    std::string stem = source_->truthFileName(k);
    stem.resize(stem.size() - std::string_view(".flo").size());
    return readTruthMasks(stem + ".occ.png", stem + ".invalid.png", truth.width, truth.height);
}

const PassResult& Run::pass()
{
    const auto start = std::chrono::steady_clock::now();
    heldUpMs_ = 0; // (a pass that failed may have waited)
    TRunState& s = store_->state;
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
    std::optional<FlowTruth> truth = readTruth(k, sizeT.width(), sizeT.height());
    const TruthMasks masks = truth ? readMasks(k, *truth) : TruthMasks{};

    complete_ = false;
    const LumaPair::Size lumaSize = method_.grid ? LumaPair::Size::view : LumaPair::Size::own;
    luma_.update(lumaSize, {frameT.picture, frameT.luma}, {frameT1.picture, frameT1.luma});
    const auto searchStart = std::chrono::steady_clock::now();
    try {
        method_.pass(*store_, {k, frameT.picture, frameT1.picture, luma_.frameT(), luma_.frameT1(), method_.blockMethod,
                              options_.block});
    } catch (const Exception& e) {
        // Frames that cannot be searched (too small for a block, too large):
        // the message names them, as any frame error does.
        throw EInvalidGraphic(source_->describeFrame(k) + " and the next frame cannot be searched: " + e.Message() +
                              ".");
    }
    if (newSlot >= 0) {
        labels_.set(newSlot == 0 ? LabelId::label5 : LabelId::label6, frameCaption(k + 1));
    } else {
        labels_.set(LabelId::label5, frameCaption(k));
        labels_.set(LabelId::label6, frameCaption(k + 1));
    }
    const double searchMs =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - searchStart).count();
    const VectorField& field = store_->field;
    last_ = PassResult{};
    last_.k = k;
    last_.field = &field;
    for (const FieldSample& sample : field.samples) last_.drawn += sample.drawn;
    takeStatistics();
    last_.quality = measurePass(field, luma_.frameT(), luma_.frameT1(), truth ? &*truth : nullptr,
                                 &store_->halfSamples);
    std::optional<DenseQuality> dense;
    if (truth) {
        dense = measureDense(field, *truth, masks);
        denseTotal_ = denseTotal_.value_or(DenseQuality{});
        denseTotal_->add(*dense);
    }
    showQuality(last_.quality, dense);
    if (truth_) spareTruth_ = std::move(*truth_);
    truth_ = std::move(truth);
    s.frameIndex = k + 1;
    last_.ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count() - heldUpMs_;
    last_.metrics = summarisePass(method_.key, field, last_.quality, last_.ms);
    last_.metrics.dense = dense;
    last_.metrics.searchMs = searchMs;
    complete_ = true;
    return last_;
}

// The statistics a method keeps, sample by sample in visiting order: the
// lengths of the vectors drawn, the class of every sample, and then the
// pass's figures and the run totals.
void Run::takeStatistics()
{
    TRunState& r = store_->state;
    const bool statistics = method_.keepsStatistics, counts = method_.keepsCounts;
    for (const FieldSample& s : store_->field.samples) {
        if (statistics && s.drawn) addVectorLength(r, s);
        if (counts) classifyVector(r, s);
    }
    last_.center = r.centerCount;
    last_.noncenter = r.noncenterCount;
    if (!statistics) return;
    const PassStatistics p = frameStatistics(r);
    last_.statistics = p;
    labels_.set(LabelId::label9, FloatToStr(p.searchFrequency));
    labels_.set(LabelId::label15, FloatToStr(p.distancePerFrame));
}

void Run::showQuality(const PassQuality& q, const std::optional<DenseQuality>& dense)
{
    QualitySums& r = quality_;
    ++r.passes;
    r.psnr += q.psnr();
    r.psnrZero += q.psnrZero();
    if (q.truthSamples > 0) {
        ++r.passesWithTruth;
        r.epe += q.meanEpe();
        r.outliers += q.outlierShare();
    }
    const QualityMeans m = qualityMeans();
    // Dense means over the run weigh every pixel alike.
    auto denseEpe = [](const std::optional<DenseQuality>& d) { return pixelText(d ? (*d)[DenseRegion::all].meanEpe() : std::nan("")); };
    auto denseFl = [](const std::optional<DenseQuality>& d) {
        return shareText(d ? (*d)[DenseRegion::all].share(&DenseSums::fl) : std::nan(""));
    };
    const std::string last[qualityRows] = {decibelText(q.psnr()), decibelText(q.psnrZero()),
                                           decibelText(q.psnr() - q.psnrZero()), pixelText(q.meanEpe()),
                                           shareText(q.outlierShare()), denseEpe(dense), denseFl(dense)};
    const std::string mean[qualityRows] = {decibelText(m.psnr),     decibelText(m.psnrZero),
                                           decibelText(m.psnr - m.psnrZero), pixelText(m.epe),
                                           shareText(m.outliers),  denseEpe(denseTotal_), denseFl(denseTotal_)};
    for (int row = 0; row < qualityRows; ++row) {
        labels_.set(qualityLast(row), last[row]);
        labels_.set(qualityMean(row), mean[row]);
    }
}

void Run::summarise()
{
    const TRunState& s = store_->state;
    // Averages divide by the passes the run has made: the frame index, which
    // each pass moves on by one. A run of no passes leaves the average
    // undefined: the label then keeps what it shows.
    if (method_.keepsStatistics && s.frameIndex != 0) {
        labels_.set(LabelId::label12, FloatToStr((long double)s.distanceTotal / (long double)s.frameIndex));
        labels_.set(LabelId::label14, FloatToStr((long double)s.frequencyTotal / (long double)s.frameIndex));
    }
    if (method_.keepsCounts) {
        labels_.set(LabelId::label17, IntToStr(s.centerCount));
        labels_.set(LabelId::label18, IntToStr(s.noncenterCount));
    }
}

QualityMeans Run::qualityMeans() const
{
    const QualitySums& r = quality_;
    const double nan = std::nan("");
    const double passes = r.passes ? r.passes : nan;
    const double truthPasses = r.passesWithTruth ? r.passesWithTruth : nan;
    return {r.psnr / passes, r.psnrZero / passes, r.epe / truthPasses, r.outliers / truthPasses};
}

std::optional<std::pair<double, double>> Run::truthAt(const FieldSample& s) const
{
    double u, v;
    if (!complete_ || !truth_ || !::truthAt(*truth_, store_->field, s, u, v)) return std::nullopt;
    return std::pair{u, v};
}
