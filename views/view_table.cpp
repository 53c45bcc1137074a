#include "views/view_table.h"

#include "panel/vector_panel.h"
#include "views/flow_colour.h"
#include "views/prediction_error_view.h"
#include "views/vectors_on_frame_view.h"

#include <cstdio>

namespace {

QImage vectorPanel(const ViewInput& in) { return renderVectorPanel(in.field, in.drawing); }
QImage predictionError(const ViewInput& in)
{
    return predictionErrorView(in.field, in.lumaT, in.lumaT1, in.width, in.height);
}
QImage flowColours(const ViewInput& in) { return flowColourView(in.field, in.width, in.height, in.scale); }
QImage vectorsOnFrame(const ViewInput& in)
{
    return vectorsOnFrameView(in.field, in.lumaT, in.width, in.height, in.scale);
}

std::string printed(const char* format, double a, double b = 0)
{
    char text[200];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// The error lies in the frame the samples lie in: T for forward fields, T + 1
// for the block searches' backward ones.
std::pair<std::string, std::string> predictionErrorLines(const VectorField& field, double)
{
    const bool forward = field.direction == MatchDirection::forward;
    return {forward ? "Prediction error: |T − its match in T+1| × 4" : "Prediction error: |T+1 − its match in T| × 4",
            "black: an exact match; white: 64 grey levels off or more"};
}
std::pair<std::string, std::string> flowColourLines(const VectorField&, double scale)
{
    return {printed("Flow colours, motion T→T+1: full colour at %.1f px (the run's scale)", scale),
            "hue: direction (the wheel, bottom right); white: still; longer saturates"};
}
std::pair<std::string, std::string> vectorsOnFrameLines(const VectorField& field, double scale)
{
    return {printed("Vectors on frame T, motion T→T+1: arrows × %.0f, scale %.1f px", arrowScale(field, scale), scale),
            printed("arrow colour by length: cyan still, yellow %.1f px, red %.1f px or more", scale / 2, scale)};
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
