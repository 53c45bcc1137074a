#include "app/status_line.h"

#include "core/measures.h"
#include "presentation/figure_captions.h"

namespace {

const char* phaseName(RunPhase p)
{
    static const char* const names[] = {"", "running", "waiting", "ended", "stopped"};
    return names[int(p)];
}

std::string quality(const std::optional<double>& psnr, const std::optional<double>& gain,
                    const std::optional<double>& epe, char separator)
{
    std::string s = "PSNR " + measureNamed("psnr").text(psnr) + " dB, gain " + measureNamed("gain").text(gain) + " dB";
    if (epe) s += ", dense EPE " + measureNamed("dense_epe").text(epe) + " px";
    return withSeparator(s, separator);
}

} // namespace

std::string statusLine(const StatusFacts& f)
{
    std::string s = f.method + " · " + f.input;
    if (f.frameWidth > f.shownWidth || f.frameHeight > f.shownHeight)
        s += " (top-left " + std::to_string(f.shownWidth) + " × " + std::to_string(f.shownHeight) + " of " +
             std::to_string(f.frameWidth) + " × " + std::to_string(f.frameHeight) + ")";
    s += " · pass " + std::to_string(f.passes);
    if (f.count) s += " of " + std::to_string(*f.count);
    if (f.phase == RunPhase::ended)
        s += " · ended; run means " + quality(f.meanPsnr, f.meanGain, f.meanDenseEpe, f.decimalSeparator);
    else {
        if (f.psnr) s += " · last pass " + quality(f.psnr, f.gain, f.denseEpe, f.decimalSeparator);
        s += std::string(" · ") + phaseName(f.phase);
        if (f.phase == RunPhase::waiting && !f.message.empty()) s += ": " + f.message;
    }
    // Last, where a narrow window still shows it.
    if (f.earlierRunShown) s += " · the frames and figures shown are the previous run's";
    return s;
}
