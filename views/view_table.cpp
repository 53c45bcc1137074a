#include "views/view_table.h"

#include "panel/vector_panel.h"
#include "views/epe_map_view.h"
#include "views/flow_colour.h"
#include "views/prediction_error_view.h"
#include "views/vectors_on_frame_view.h"
#include "views/view_colours.h"

#include <QPainter>

#include <algorithm>
#include <cstdio>

namespace {

// The panel as the window draws it; on a larger frame, at the top left of
// the frame's whole extent (the panel shows its top-left 352 x 288).
QImage vectorPanel(const ViewInput& in)
{
    const QImage panel = renderVectorPanel(in.field, in.drawing);
    if (in.width <= panel.width() && in.height <= panel.height()) return panel;
    QImage whole(std::max(in.width, panel.width()), std::max(in.height, panel.height()), QImage::Format_RGB32);
    whole.fill(formColour);
    QPainter(&whole).drawImage(0, 0, panel);
    return whole;
}
QImage predictionError(const ViewInput& in)
{
    return predictionErrorView(in.field, in.lumaT, in.lumaT1, in.width, in.height);
}
QImage flowColours(const ViewInput& in) { return flowColourView(in.field, in.width, in.height, in.scale); }
QImage vectorsOnFrame(const ViewInput& in)
{
    return vectorsOnFrameView(in.field, in.lumaT, in.width, in.height, in.scale, in.display);
}
QImage truthColours(const ViewInput& in) { return truthColourView(in.truth, in.width, in.height, in.scale); }
QImage truthOnFrame(const ViewInput& in)
{
    if (!in.truth) return vectorsOnFrameView(VectorField{}, in.lumaT, in.width, in.height, in.scale, in.display);
    return vectorsOnFrameView(truthField(*in.truth), in.lumaT, in.width, in.height, in.scale, in.display);
}
QImage epeMap(const ViewInput& in) { return epeMapView(in.field, in.truth, in.width, in.height); }

std::string printed(const char* format, double a, double b = 0)
{
    char text[200];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// The error lies in the frame the samples lie in: T for forward fields, T + 1
// for the block searches' backward ones.
std::pair<std::string, std::string> predictionErrorLines(const ViewInput& in)
{
    const VectorField& field = in.field;
    const bool forward = field.direction == MatchDirection::forward;
    return {forward ? "Prediction error: |T − its match in T+1| × 4" : "Prediction error: |T+1 − its match in T| × 4",
            "black: an exact match; white: 64 grey levels off or more"};
}
std::pair<std::string, std::string> flowColourLines(const ViewInput& in)
{
    const double scale = in.scale;
    return {printed("Flow colours, motion T→T+1: full colour at %.1f px (the run's scale)", scale),
            "hue: direction (the wheel, bottom right); white: still; longer saturates"};
}
std::pair<std::string, std::string> vectorsOnFrameLines(const ViewInput& in)
{
    const double scale = in.scale;
    return {printed("Vectors on frame T, motion T→T+1: arrows × %.0f, scale %.1f px", arrowScale(in.field, scale, in.display), scale),
            printed("arrow colour by length: cyan still, yellow %.1f px, red %.1f px or more", scale / 2, scale)};
}

const std::pair<std::string, std::string> noTruthLines{
    "No truth for this input: this view needs the known motion",
    "(a .flo beside each frame, or a benchmark's layout)"};

std::pair<std::string, std::string> truthColourLines(const ViewInput& in)
{
    if (!in.truth) return noTruthLines;
    return {printed("Truth's flow colours, motion T→T+1: full colour at %.1f px (the run's scale)", in.scale),
            "the method's flow colours at the same scale compare; grey: no truth"};
}
std::pair<std::string, std::string> epeMapLines(const ViewInput& in)
{
    if (!in.truth) return noTruthLines;
    return {"End-point error |estimate − truth| at each pixel of T",
            printed("black 0 px, red %.1f px, yellow %.0f px or more (the bar); grey: none", epeMapRange / 2,
                    epeMapRange)};
}

std::string twoDecimals(double v) { return printed("%.2f", v); }

// The pixel's own truth and error, as the map colours it.
std::string pixelErrorText(const ViewInput& in, int x, int y)
{
    const std::string at = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") of T: ";
    if (!in.truth) return at + "no truth for this input";
    const PixelError e = pixelError(in.field, *in.truth, x, y);
    if (!e.truth) return at + "no truth here";
    const std::string truth = "true motion (" + twoDecimals(e.tu) + ", " + twoDecimals(e.tv) + ")";
    if (!e.estimate) return at + truth + ", no estimate";
    return at + truth + ", estimate (" + twoDecimals(e.eu) + ", " + twoDecimals(e.ev) + "), end-point error " +
           twoDecimals(e.epe) + " px";
}

const ViewRow views[] = {
    // The vector panel as the window draws it below frame T.
    {"vectors", "Vectors", false, true, vectorPanel, nullptr, ""},
    {"prediction-error", "Prediction error", true, true, predictionError, predictionErrorLines,
     "Prediction error: |luma difference| &times; 4 between each cell and its match, white is worse."},
    {"flow-colours", "Flow colours", true, true, flowColours, flowColourLines,
     "Flow colours: hue is the direction (right red, down yellow, left cyan, up blue), paleness means little "
     "motion; the wheel in the corner is the key."},
    {"vectors-on-frame", "Vectors on frame", true, true, vectorsOnFrame, vectorsOnFrameLines,
     "Vectors on frame: the motion T&rarr;T+1 as arrows over frame T, cyan still, yellow half the scale, red the "
     "scale or more."},
    {"truth-colours", "Truth colours", true, true, truthColours, truthColourLines,
     "Truth colours: the known motion in the same colours and at the same scale as the methods' flow colours.",
     true, true, pixelErrorText, "flow-colours"},
    {"truth-on-frame", "Truth on frame", false, true, truthOnFrame, nullptr,
     "Truth on frame: the known motion as arrows over frame T, drawn as the methods' vectors on frame are.", true,
     true, nullptr, "vectors-on-frame"},
    {"epe-map", "End-point error", true, true, epeMap, epeMapLines,
     "End-point error: |estimate &minus; truth| at each pixel of frame T, black 0 px to pale yellow 5 px or more "
     "(the bar below); grey where there is no truth or no estimate. A block search gives each pixel of a block "
     "(backward: of its match in T) the block's vector.",
     true, false, pixelErrorText},
};

} // namespace

std::span<const ViewRow> viewTable() { return views; }

const ViewRow* findView(std::string_view key)
{
    for (const ViewRow& v : views)
        if (key == v.key) return &v;
    return nullptr;
}

std::string pictureFileName(const ViewRow& view, const std::string& methodKey)
{
    return std::string(view.key) + "-" + methodKey + ".png";
}
