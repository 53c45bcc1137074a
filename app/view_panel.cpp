#include "app/view_panel.h"

#include "app/Unit1.h"
#include "app/run_control.h"
#include "app/window_session.h"
#include "graphics/graphics.h"
#include "views/flow_colour.h"
#include "views/prediction_error_view.h"
#include "views/sample_lookup.h"
#include "views/vectors_on_frame_view.h"

#include <QPainter>
#include <QRect>

namespace {

// Each view drawn at the panel's size: panel pixel (x, y) is frame pixel
// (x, y) of the frames the pass searched (their top-left for larger ones).
QImage predictionError(const Run& run)
{
    return predictionErrorView(*run.lastPass()->field, run.lumaT(), run.lumaT1(), frameWidth, frameHeight);
}
QImage flowColours(const Run& run) { return flowColourView(*run.lastPass()->field, frameWidth, frameHeight); }
// Arrows drawn larger than the motion say so in the top-left corner.
QImage vectorsOnFrame(const Run& run)
{
    const VectorField& field = *run.lastPass()->field;
    QImage image = vectorsOnFrameView(field, run.lumaT(), frameWidth, frameHeight);
    const int scale = arrowScale(field);
    if (scale == 1) return image;
    QPainter p(&image);
    p.setFont(Form1->Font());
    const QString note = QString::fromUtf8(" arrows × %1 ").arg(scale);
    const QRect box(2, 2, p.fontMetrics().horizontalAdvance(note), p.fontMetrics().height() + 2);
    p.fillRect(box, toQColor(clBtnFace));
    p.setPen(toQColor(clWindowText));
    p.drawText(box, Qt::AlignCenter, note);
    return image;
}

const PanelViewEntry entries[] = {
    {PanelView::predictionError, &TForm1::PredictionError1, predictionError},
    {PanelView::flowColours, &TForm1::FlowColours1, flowColours},
    {PanelView::vectorsOnFrame, &TForm1::VectorsOnFrame1, vectorsOnFrame},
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

void drawViewPanel()
{
    const Run* run = shownRun();
    if (!Form1->Showing() || !run) return;
    Form1->Image3->Show(entryOf(chosenPanelView()).render(*run));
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

void TForm1::FormMouseMove(TObject*, int X, int Y) { ShowHint(panelHoverText(X, Y)); }
