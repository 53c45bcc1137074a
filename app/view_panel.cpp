#include "app/view_panel.h"

#include "app/Unit1.h"
#include "app/run_control.h"
#include "app/window_session.h"
#include "views/sample_lookup.h"
#include "views/view_scale.h"
#include "platform/dialogs.h"

#include <QRect>

namespace {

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

bool onSecondPanel(int x, int y)
{
    const TImage* second = Form1->Image3;
    return QRect(second->Left(), second->Top(), second->Width(), second->Height()).contains(x, y);
}

} // namespace

ViewInput shownInput(const Run& run, double scale)
{
    // Panel pixel (x, y) is frame pixel (x, y) of the frames the pass
    // searched (their top-left for larger ones).
    return {*run.lastPass()->field, run.lumaT(), run.lumaT1(), frameWidth, frameHeight, scale, run.method().drawing,
            run.truth()};
}

std::span<const ViewEntry> panelViews() { return Form1->Views; }

const ViewRow& chosenPanelView() { return *Form1->Session->view; }

void choosePanelView(const ViewRow& view)
{
    Form1->Session->view = &view;
    for (const ViewEntry& e : panelViews())
        if (e.row == &view) e.menuItem->SetChecked(true);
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
    const ViewRow& view = chosenPanelView();
    const ViewInput input = shownInput(*run, scale);
    Form1->Image3->Show(view.draw(input));
    const auto [caption, legend] = view.panelLines(input);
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
    FieldSample sample;
    if (index < 0 || !field.sampleAt(size_t(index), sample)) return {};
    std::string text = describeSample(field, index, run->truthAt(sample));
    const ViewRow& view = chosenPanelView();
    if (view.hover && onSecondPanel(x, y)) text += "\n" + view.hover(shownInput(*run, runViewScale()), p.x(), p.y());
    return text;
}

void TForm1::ViewScale1Click(TObject*) { chooseViewScale(); }

void TForm1::FormMouseMove(TObject*, int X, int Y) { ShowHint(panelHoverText(X, Y)); }
