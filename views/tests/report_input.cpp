#include "report_input.h"

#include <limits>

namespace {

PassMetrics pass(const std::string& method, int32_t k, std::optional<double> points, double psnr,
                 std::optional<double> epe)
{
    PassMetrics m;
    m.method = method;
    m.pass = k;
    m.samples = 2016 + k;
    m.points = points;
    m.meanMotion = 1.0 / 3.0 + k;
    m.psnr = psnr;
    m.psnrZero = 24.1 + 0.01 * k;
    m.epe = epe;
    if (epe) m.outliers = 0.125 * k;
    m.ms = 0.1 + 0.2 * k;
    return m;
}

} // namespace

ReportInput sampleReportInput()
{
    ReportInput in;
    in.input = "../shared/frames/street";
    in.count = "3";
    in.options = "mecompare-run --method all --count 3 --report out";
    in.date = "2026-12-16 01:20 UTC";
    in.version = "0.9.0";
    in.tableHeader = {"method", "passes", "points/sample", "PSNR (dB)", "gain (dB)", "EPE (px)"};
    in.tableRows = {{"NTSS", "3", "17.3", "31.07", "+6.9", "0.41"}, {"Optical Flow", "3", "", "inf", "", ""}};
    const double inf = std::numeric_limits<double>::infinity();
    in.methods = {
        {"ntss", "NTSS",
         {pass("ntss", 0, 17.25, 30.1 + 0.2, 0.1 + 0.7), pass("ntss", 1, 1e-7, 31.123456789012345, 0.4),
          pass("ntss", 2, 19.0 / 7.0, 29.5, 2.0 / 3.0)},
         {{{"vectors", "vectors-ntss.png"},
           {"prediction-error", "prediction-error-ntss.png"},
           {"flow-colours", "flow-colours-ntss.png"}}}},
        {"flow", "Optical Flow",
         {pass("flow", 0, std::nullopt, 27.000000000000004, std::nullopt), pass("flow", 1, std::nullopt, inf, std::nullopt),
          pass("flow", 2, std::nullopt, 26.75, std::nullopt)},
         {{{"vectors", "vectors-flow.png"},
           {"prediction-error", "prediction-error-flow.png"},
           {"flow-colours", "flow-colours-flow.png"}}}},
    };
    return in;
}

ReportInput everyMethodInput()
{
    ReportInput in = sampleReportInput();
    in.methods.clear();
    const char* const keys[] = {"ntss", "tss",   "full", "flow", "es",  "block-tss", "block-ntss", "ses",
                                "4ss",  "ds",    "hexbs", "arps", "epzs", "umh",       "tdls", "hs", "hs-pyramid", "dis-ultrafast", "dis-fast", "dis-medium", "farneback", "pyrlk"};
    for (size_t i = 0; i < std::size(keys); ++i) {
        ReportMethod m{keys[i], keys[i], {}, {}, i < 4, i < 4 ? MethodFamily::pixel : i < 15 ? MethodFamily::block : MethodFamily::dense};
        for (int k = 0; k < 3; ++k) m.passes.push_back(pass(keys[i], k, 5.0 + 3.0 * double(i), 25 + 0.3 * double(i) + k, 0.5 + 0.1 * double(i)));
        in.methods.push_back(std::move(m));
    }
    return in;
}
