// libFuzzer target: arbitrary bytes as frames 0 and 1 of a sequence, through
// the bitmap check and decoder and one run of each pixel method and of one
// block search, whole blocks and partitions (the block searches share their frame handling; all of them
// on a huge picture would only make the target slow). Whatever the bytes, a
// pass must end in a field or an error naming the frame: never a crash, an
// overflow, a hang or a huge allocation.
#include "core/exceptions.h"
#include "engine/run.h"
#include "fuzz/fuzz_limits.h"
#include "sources/bitmap_decode.h"

#include <QByteArray>
#include <QtGlobal>

#include <cstdint>
#include <memory>
#include <optional>
#include <cstdlib>
#include <string>

namespace {

constexpr qint64 denseFuzzPixels = 64 * 64;

// The two frames of a sequence, both the fuzzer's bytes, decoded once as a
// frame file is (as a folder reuses the decode of an unchanged file).
class BytesSource : public FrameSource {
public:
    explicit BytesSource(const QByteArray& bytes)
    {
        if (const std::optional<std::string> problem = decodeBitmap(bytes, picture_)) problem_ = *problem;
    }
    std::string name() const override { return "\"fuzz\""; }
    int32_t framesPresent() override { return 2; }
    using FrameSource::frame;
    Frame frame(int32_t n, FrameNeeds) override
    {
        if (problem_) throw EInvalidGraphic(describeFrame(n) + " is not a valid bitmap: " + *problem_);
        return {picture_, nullptr};
    }
    std::string describeFrame(int32_t n) const override { return "\"I (" + std::to_string(n) + ").bmp\""; }
    qint64 pixels() const { return qint64(picture_.width()) * picture_.height(); }

private:
    QImage picture_;
    std::optional<std::string> problem_;
};

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    // The decoder's complaints about broken files are expected by the thousand.
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (claimsHugePicture(data, size)) return 0;
    auto source =
        std::make_shared<BytesSource>(QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size)));
    // One working memory lent to every run, one after another, as a front
    // end making many runs may: fresh pages every time would cost more than
    // the passes.
    static WorkStore memory;
    for (const MethodRow& m : methodRegistry()) {
        // One block search and two dense flows stand for their families:
        // our pyramid (all of Horn-Schunck's indexing) and OpenCV's fastest.
        const std::string key = m.key;
        if (m.family == MethodFamily::block && key != "ds") continue;
        if (m.family == MethodFamily::dense && key != "hs-pyramid" && key != "dis-ultrafast") continue;
        // A dense flow costs a hundred iterations a pixel: on a frame the
        // size of the seeds it would take most of the minute's inputs. Its
        // indexing is at stake on odd and tiny sizes, which small pictures
        // cover.
        if (m.family == MethodFamily::dense && source->pixels() > denseFuzzPixels) continue;
        // DS once more with partitions down to 4 x 4 at quarter pixels: the
        // parts' windows, cells and refinement on odd sizes.
        for (const int partitions : {16, 4}) {
            if (partitions != 16 && key != "ds") break;
            RunOptions options;
            options.block.partitions = partitions;
            if (partitions != 16) options.block.subpel = 4;
            try {
                Run run(m, source, options, &memory);
                const PassResult& p = run.pass();
                if (p.field->samples.empty() && m.grid) std::abort(); // a pixel method visits its whole grid
            } catch (const Exception& e) {
                // An error names the frame (the picture may also be refused as
                // too small or too large for a block).
                if (e.Message().find("I (0).bmp") == std::string::npos) std::abort();
                if (m.grid) return 0; // the pixel methods refuse nothing else: the frame did not decode
            }
        }
    }
    return 0;
}
