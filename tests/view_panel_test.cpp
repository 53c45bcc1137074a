// The second panel below Image2, its "檢視" menu and the values on hover,
// driven as the window runs them: a pass of a real method on the demo
// sequence (known motion), then the panel and tooltips read back.
#include "tests/support.h"

#include "app/run_control.h"

#include "app/method_table.h"
#include "app/view_panel.h"
#include "demo/demo_sequence.h"
#include "panel/vector_panel.h"
#include "views/epe_map_view.h"
#include "views/flow_colour.h"
#include "views/prediction_error_view.h"
#include "views/sample_lookup.h"
#include "views/vectors_on_frame_view.h"
#include "views/view_colours.h"

#include <cstdio>

#include <QAction>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QScrollArea>
#include <QScrollBar>
#include <QToolTip>

#include <gtest/gtest.h>

namespace {

// A row of the view table.
const ViewRow& view(const char* key)
{
    const ViewRow* row = findView(key);
    if (!row) ADD_FAILURE() << "no view " << key;
    return row ? *row : viewTable().front();
}

// One pass of method on pair (0, 1) of a demo sequence with its truth files.
class ViewPanel : public testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(writeDemoSequence(folder.path(), 3));
        Form1->Show(); // the panel is drawn only for a form on screen
        QCoreApplication::processEvents();
    }
    void TearDown() override { choosePanelView(view("prediction-error")); }
    void runPass(const char* key)
    {
        const MethodEntry& m = *findMethod(key);
        runOnePass(folder, m);
        ASSERT_EQ(runState().frameIndex, 1) << key;
    }
    FrameFolder folder;
};

const QImage& secondPanel() { return Form1->Image3->Picture()->Bitmap()->Image(); }

// Each view the panel shows, as its own function draws it from the last
// pass, and how the caption under it starts.
struct ExpectedView {
    const char* key;
    const char* caption;
    QImage (*picture)(const ::Run& run, double scale);
};
const ExpectedView expectedViews[] = {
    {"prediction-error", "Prediction error",
     [](const ::Run& run, double) { return predictionErrorView(lastField(), run.lumaT(), run.lumaT1(), 352, 288); }},
    {"flow-colours", "Flow colours",
     [](const ::Run&, double scale) { return flowColourView(lastField(), 352, 288, scale); }},
    {"vectors-on-frame", "Vectors on frame",
     [](const ::Run& run, double scale) { return vectorsOnFrameView(lastField(), run.lumaT(), 352, 288, scale); }},
    {"truth-colours", "Truth's flow colours",
     [](const ::Run& run, double scale) { return truthColourView(run.truth(), 352, 288, scale); }},
    {"epe-map", "End-point error",
     [](const ::Run& run, double) { return epeMapView(lastField(), run.truth(), 352, 288); }},
};

TMenuItem* menuItemOf(const char* key)
{
    for (const ViewEntry& e : panelViews())
        if (e.row == &view(key)) return e.menuItem;
    ADD_FAILURE() << "no menu item for " << key;
    return nullptr;
}

// The panel holds view key: the view function's picture of the last pass at
// the run's scale, nothing laid over it; the caption under it names the view.
// (A view not listed above: its row's picture and lines.)
void expectPanelHolds(const char* key)
{
    const ExpectedView* expect = nullptr;
    for (const ExpectedView& e : expectedViews)
        if (std::string_view(e.key) == key) expect = &e;
    const ::Run& run = *windowRun();
    const ViewRow& row = view(key);
    const QImage expected = expect ? expect->picture(run, runViewScale())
                                   : row.draw(shownInput(run, runViewScale()));
    const QImage& shown = secondPanel();
    ASSERT_EQ(shown.size(), expected.size());
    EXPECT_EQ(shown, expected);
    const std::string caption = expect ? expect->caption : row.panelLines(shownInput(run, runViewScale())).first;
    EXPECT_EQ(Form1->ViewCaption->Caption().rfind(caption, 0), 0u) << Form1->ViewCaption->Caption();
    EXPECT_FALSE(Form1->ViewLegend->Caption().empty());
    if (std::string_view(key) == "vectors-on-frame") {
        const std::string factor = "arrows × " + std::to_string(arrowScale(lastField(), runViewScale()));
        EXPECT_NE(Form1->ViewCaption->Caption().find(factor), std::string::npos) << Form1->ViewCaption->Caption();
    }
}

TEST_F(ViewPanel, SitsBelowImage2LevelWithTheVectorPanelEmptyUntilAPass)
{
    const TBounds& b = Form1->Image3->SurfaceBounds();
    const TBounds& image2 = Form1->Image2->SurfaceBounds();
    EXPECT_EQ(b.left, image2.left);
    EXPECT_EQ(b.top, (panelOrigin() + QPoint(0, 0)).y());
    EXPECT_EQ(b.width, 352);
    EXPECT_EQ(b.height, 288);
    EXPECT_TRUE(secondPanel().isNull()); // nothing before a pass
}

// A pixel method (forward field on the view luma) and a block method
// (backward field on the frames' own luma): every view, chosen from the menu
// as a user would, is the view function's picture of the last pass, and the
// surface shows it where the panel is.
TEST_F(ViewPanel, HoldsTheChosenViewOfTheLastPassAndRedrawsOnAChoice)
{
    for (const char* key : {"ntss", "ds"}) {
        SCOPED_TRACE(key);
        runPass(key);
        if (std::string(key) == "ds") {
            EXPECT_GT(arrowScale(lastField(), runViewScale()), 1); // 2 px motion on 16 px blocks
        }
        expectPanelHolds("prediction-error");
        ASSERT_GE(panelViews().size(), std::size(expectedViews));
        for (const ViewEntry& v : panelViews()) {
            v.menuItem->Action()->trigger();
            EXPECT_EQ(&chosenPanelView(), v.row);
            expectPanelHolds(v.row->key);
            const QImage s = surface();
            const TBounds& b = Form1->Image3->SurfaceBounds();
            for (QPoint p : {QPoint(0, 0), QPoint(100, 50), QPoint(351, 287)})
                EXPECT_EQ(s.pixel(b.left + p.x(), b.top + p.y()), secondPanel().pixel(p));
        }
        // The choice outlives the pass: the next run's first pass shows it.
        choosePanelView(view("flow-colours"));
        runPass(key);
        expectPanelHolds("flow-colours");
        choosePanelView(view("prediction-error"));
    }
}

// The runner never shows the form: its passes do not pay for the views.
TEST_F(ViewPanel, IsNotDrawnForAFormNotOnScreen)
{
    Form1->Window()->hide();
    const qint64 shown = secondPanel().cacheKey();
    runPass("ds");
    choosePanelView(view("vectors-on-frame"));
    EXPECT_EQ(secondPanel().cacheKey(), shown); // the picture was not touched
    Form1->Show();
    choosePanelView(view("flow-colours")); // on screen again: drawn at once
    expectPanelHolds("flow-colours");
}

TEST(ViewMenu, HoldsTheFiveViewsAndChecksExactlyOne)
{
    const QList<QAction*> top = Form1->Window()->menuBar()->actions();
    ASSERT_EQ(top.size(), 2);
    std::vector<std::string> captions;
    for (QAction* a : top[1]->menu()->actions()) captions.push_back(a->text().toStdString());
    // The views, then the scale they share.
    EXPECT_EQ(captions, (std::vector<std::string>{"Prediction error", "Flow colours", "Vectors on frame",
                                                  "Truth colours", "End-point error", "", "Arrow and colour scale…"}));
    const std::vector<TMenuItem*>& views = Form1->N3->Items();
    ASSERT_EQ(views.size(), 7u);
    EXPECT_TRUE(menuItemOf("prediction-error")->Checked()); // the default
    EXPECT_TRUE(menuItemOf("prediction-error")->Action()->isChecked());

    // The menu shows the item's own state after every choice, however Qt
    // flips a checkable action on its own (the second choice is the same).
    for (const char* key : {"vectors-on-frame", "vectors-on-frame", "flow-colours"}) {
        TMenuItem* chosen = menuItemOf(key);
        chosen->Action()->trigger();
        for (const TMenuItem* item : views) {
            EXPECT_EQ(item->Checked(), item == chosen) << item->Caption();
            EXPECT_EQ(item->Action()->isChecked(), item == chosen) << item->Caption();
        }
    }
    choosePanelView(view("prediction-error"));
    EXPECT_TRUE(menuItemOf("prediction-error")->Action()->isChecked());
    EXPECT_FALSE(menuItemOf("flow-colours")->Action()->isChecked());
}

// Either panel, scrolled or not, gives the values of the sample under the
// pointer with the truth the quality measures take for it; off the panels
// there is nothing.
TEST_F(ViewPanel, HoverGivesTheSampleUnderThePointerOnEitherPanel)
{
    for (const char* key : {"ntss", "ds"}) {
        SCOPED_TRACE(key);
        runPass(key);
        const FlowTruth truth = readFlowFile(folder.path() + "/I (0).flo", 352, 288);
        for (int scroll : {0, 100}) {
            Form1->ScrollArea()->verticalScrollBar()->setValue(scroll);
            for (QPoint p : {QPoint(0, 0), QPoint(37, 41), QPoint(250, 190), QPoint(351, 287)}) {
                const int i = nearestSample(lastField(), p.x(), p.y());
                ASSERT_GE(i, 0);
                const FieldSample& s = lastField().samples[size_t(i)];
                // Forward fields at p; blocks at the centre of their match in T.
                const bool forward = lastField().direction == MatchDirection::forward;
                double u, v;
                ASSERT_TRUE(truth.at(forward ? s.x : s.mx + s.cell.width / 2,
                                     forward ? s.y : s.my + s.cell.height / 2, u, v));
                const std::string expected = describeSample(lastField(), i, std::pair{u, v});
                const QPoint onVectors = panelOrigin() + p;
                EXPECT_EQ(panelHoverText(onVectors.x(), onVectors.y()), expected);
                EXPECT_EQ(panelHoverText(Form1->Image3->Left() + p.x(), Form1->Image3->Top() + p.y()), expected);
            }
            const QPoint corner = (panelOrigin() + QPoint(0, 0));
            EXPECT_EQ(panelHoverText(corner.x() - 1, corner.y()), "");
            EXPECT_EQ(panelHoverText(corner.x(), corner.y() + 288), "");
            EXPECT_EQ(panelHoverText(Form1->Image3->Left() + 352, Form1->Image3->Top()), "");
            EXPECT_EQ(panelHoverText(Form1->Image1->Left() + 10, Form1->Image1->Top() + 10), ""); // frame T
        }
        Form1->ScrollArea()->verticalScrollBar()->setValue(0);
    }
}

// Over the end-point error map the tooltip adds the pixel's own truth,
// estimate and error, as the map colours it; over the vector panel it does
// not. Without truth the truth views say so under the panel.
TEST_F(ViewPanel, TheErrorMapsHoverGivesThePixelsTruthAndError)
{
    for (const char* key : {"ntss", "ds"}) {
        SCOPED_TRACE(key);
        runPass(key);
        choosePanelView(view("epe-map"));
        const FlowTruth truth = readFlowFile(folder.path() + "/I (0).flo", 352, 288);
        for (QPoint p : {QPoint(5, 7), QPoint(250, 190)}) {
            const PixelError e = pixelError(lastField(), truth, p.x(), p.y());
            ASSERT_TRUE(e.truth && e.estimate);
            char values[200];
            std::snprintf(values, sizeof values,
                          "\npixel (%d, %d) of T: true motion (%.2f, %.2f), estimate (%.2f, %.2f), end-point error "
                          "%.2f px",
                          p.x(), p.y(), e.tu, e.tv, e.eu, e.ev, e.epe);
            const std::string onMap = panelHoverText(Form1->Image3->Left() + p.x(), Form1->Image3->Top() + p.y());
            const QPoint onVectors = panelOrigin() + p;
            const std::string onPanel = panelHoverText(onVectors.x(), onVectors.y());
            EXPECT_EQ(onMap, onPanel + values);
            EXPECT_EQ(onPanel.find("pixel ("), std::string::npos) << onPanel;
        }
    }
    for (int k = 0; k < 2; ++k) ASSERT_TRUE(std::remove((folder.path() + "/I (" + std::to_string(k) + ").flo").c_str()) == 0);
    runPass("ds");
    for (const char* v : {"epe-map", "truth-colours"}) {
        choosePanelView(view(v));
        EXPECT_EQ(Form1->ViewCaption->Caption().rfind("No truth for this input", 0), 0u) << v;
        EXPECT_EQ(secondPanel().pixel(100, 100) | 0xFF000000u, formColour) << v;
    }
}

// The pointer over the surface reaches the form's handler in client
// coordinates and its tooltip shows the sample's values.
TEST_F(ViewPanel, APointerMoveOverAPanelShowsTheTooltip)
{
    runPass("ds");
    Form1->ScrollArea()->verticalScrollBar()->setValue(60);
    QCoreApplication::processEvents();
    const QPoint client(Form1->Image3->Left() + 120, Form1->Image3->Top() + 100);
    const QPoint at = client + Form1->ScrollOffset(); // the surface is unscrolled
    QMouseEvent move(QEvent::MouseMove, at, Form1->Surface()->mapToGlobal(at), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QCoreApplication::sendEvent(Form1->Surface(), &move);
    const std::string expected = panelHoverText(client.x(), client.y());
    EXPECT_NE(expected.find("true motion T→T+1 ("), std::string::npos) << expected;
    EXPECT_EQ(QToolTip::text().toStdString(), expected);
}

} // namespace
