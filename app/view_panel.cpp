#include "app/view_panel.h"

#include "app/Unit1.h"
#include "app/run_control.h"
#include "app/window_session.h"
#include "graphics/graphics.h"
#include "views/flow_colour.h"
#include "views/prediction_error_view.h"
#include "views/sample_lookup.h"
#include "views/vectors_on_frame_view.h"
#include "views/view_scale.h"
#include "platform/dialogs.h"

#include <cstdio>

#include <QRect>

namespace {

// Each view drawn at the panel's size: panel pixel (x, y) is frame pixel
// (x, y) of the frames the pass searched (their top-left for larger ones).
QImage predictionError(const Run& run, double)
{
    return predictionErrorView(*run.lastPass()->field, run.lumaT(), run.lumaT1(), frameWidth, frameHeight);
}
QImage flowColours(const Run& run, double scale)
{
    return flowColourView(*run.lastPass()->field, frameWidth, frameHeight, scale);
}
QImage vectorsOnFrame(const Run& run, double scale)
{
    return vectorsOnFrameView(*run.lastPass()->field, run.lumaT(), frameWidth, frameHeight, scale);
}

std::string printed(const char* format, double a, double b = 0)
{
    char text[200];
    std::snprintf(text, sizeof text, format, a, b);
    return text;
}

// The error lies in the frame the samples lie in: T for forward fields, T + 1
// for the block searches' backward ones.
std::pair<std::string, std::string> predictionErrorCaption(const Run& run, double)
{
    const bool forward = run.lastPass()->field->direction == MatchDirection::forward;
    return {forward ? "Prediction error: |T − its match in T+1| × 4" : "Prediction error: |T+1 − its match in T| × 4",
            "black: an exact match; white: 64 grey levels off or more"};
}
std::pair<std::string, std::string> flowColoursCaption(const Run&, double scale)
{
    return {printed("Flow colours, motion T→T+1: full colour at %.1f px (the run's scale)", scale),
            "hue: direction (the wheel, bottom right); white: still; longer saturates"};
}
std::pair<std::string, std::string> vectorsOnFrameCaption(const Run& run, double scale)
{
    return {printed("Vectors on frame T, motion T→T+1: arrows × %.0f, scale %.1f px",
                    arrowScale(*run.lastPass()->field, scale), scale),
            printed("arrow colour by length: cyan still, yellow %.1f px, red %.1f px or more", scale / 2, scale)};
}

const PanelViewEntry entries[] = {
    {PanelView::predictionError, &TForm1::PredictionError1, predictionError, predictionErrorCaption},
    {PanelView::flowColours, &TForm1::FlowColours1, flowColours, flowColoursCaption},
    {PanelView::vectorsOnFrame, &TForm1::VectorsOnFrame1, vectorsOnFrame, vectorsOnFrameCaption},
};

const PanelViewEntry& entryOf(PanelView view)
{
    for (const PanelViewEntry& e : entries)
        if (e.view == view) return e;
    return entries[0];
}

// The frame pixel under client point (x, y) when a panel shows it.
bool framePixelAt(int x, int y, QPoint& pixel)
{
    const QRect vectorPanel(panelOrigin(), QSize(frameWidth, frameHeight));
    const TImage* second = Form1->Image3;
    const QRect viewPanel(second->Left(), second->Top(), second->Width(), second->Height());
    for (const QRect& panel : {vectorPanel, viewPanel}) {
        if (panel.contains(x, y)) {
            pixel = QPoint(x, y) - panel.topLeft();
            return true;
        }
    }
    return false;
}

// The run whose last pass the panels show, if it has one.
const Run* shownRun()
{
    const Run* run = Form1->Session->run.get();
    return run && run->lastPass() ? run : nullptr;
}

} // namespace

std::span<const PanelViewEntry> panelViews() { return entries; }

PanelView chosenPanelView() { return Form1->Session->view; }

void choosePanelView(PanelView view)
{
    Form1->Session->view = view;
    (Form1->*entryOf(view).menuItem)->SetChecked(true);
    drawViewPanel();
}

double runViewScale()
{
    WindowSession& w = *Form1->Session;
    const Run* run = shownRun();
    if (w.viewScale <= 0 && run)
        w.viewScale = w.chosenScale > 0 ? w.chosenScale : robustViewScale(*run->lastPass()->field);
    return w.viewScale;
}

void chooseViewScale()
{
    WindowSession& w = *Form1->Session;
    const std::optional<double> scale =
        AskNumber(Form1, "Arrow and colour scale", "The length in pixels that takes the full colour and the longest "
                  "arrow\n(0: the 95th percentile of the first pass's vectors, at least 4 px):",
                  w.chosenScale, 0, 1000, 1);
    if (!scale) return;
    w.chosenScale = *scale;
    w.viewScale = 0;
    drawViewPanel();
}

void drawViewPanel()
{
    const Run* run = shownRun();
    if (!Form1->Showing() || !run) return;
    const double scale = runViewScale();
    const PanelViewEntry& entry = entryOf(chosenPanelView());
    Form1->Image3->Show(entry.render(*run, scale));
    const auto [caption, legend] = entry.caption(*run, scale);
    Form1->ViewCaption->SetCaption(caption);
    Form1->ViewLegend->SetCaption(legend);
}

std::string panelHoverText(int x, int y)
{
    QPoint p;
    const Run* run = shownRun();
    if (!run || !framePixelAt(x, y, p)) return {};
    const VectorField& field = *run->lastPass()->field;
    const int index = nearestSample(field, p.x(), p.y());
    if (index < 0) return {};
    return describeSample(field, index, run->truthAt(field.samples[size_t(index)]));
}

void TForm1::PredictionError1Click(TObject*) { choosePanelView(PanelView::predictionError); }
void TForm1::FlowColours1Click(TObject*) { choosePanelView(PanelView::flowColours); }
void TForm1::VectorsOnFrame1Click(TObject*) { choosePanelView(PanelView::vectorsOnFrame); }
void TForm1::ViewScale1Click(TObject*) { chooseViewScale(); }

void TForm1::FormMouseMove(TObject*, int X, int Y) { ShowHint(panelHoverText(X, Y)); }
