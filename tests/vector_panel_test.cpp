// The panel as the form shows it, read back pixel by pixel, and the
// statistics' float/extended arithmetic.
#include "tests/support.h"

#include "app/method_table.h"
#include "app/run_control.h"
#include "engine/pass_statistics.h"
#include "panel/vector_panel.h"
#include "core/conversions.h"

#include <QCoreApplication>
#include <QScrollArea>
#include <QScrollBar>

#include <cmath>

#include <gtest/gtest.h>

namespace {

TEST(VectorPanel, ClearDrawsTheBlueFrameOnTheFormColourBelowImage1)
{
    Form1->Canvas()->MoveTo(100, 400);
    Form1->Canvas()->LineTo(200, 500); // something from an earlier pass
    Form1->Refresh();
    clearVectorPanel(*Form1->Canvas(), panelOrigin());
    const QImage s = surface();
    for (int x : {16, 200, 367}) {
        EXPECT_EQ(surfacePixel(s, x, 365), clBlue);
        EXPECT_EQ(surfacePixel(s, x, 652), clBlue);
    }
    for (int y : {365, 500, 652}) {
        EXPECT_EQ(surfacePixel(s, 16, y), clBlue);
        EXPECT_EQ(surfacePixel(s, 367, y), clBlue);
    }
    EXPECT_EQ(surfacePixel(s, 150, 450), clBtnFace); // the old line is gone
    EXPECT_EQ(surfacePixel(s, 368, 500), clBtnFace);
    EXPECT_EQ(surfacePixel(s, 200, 653), clBtnFace);
}

TEST(VectorPanel, AVectorIsALineToTheEndAndADotOnIt)
{
    Form1->Refresh();
    clearVectorPanel(*Form1->Canvas(), panelOrigin());
    EXPECT_EQ(panelOrigin() + QPoint(5, 5), QPoint(21, 370));
    // NTSS/TSS: from the sample (5, 5) to the match (8, 5).
    Form1->Canvas()->MoveTo(21, 370);
    drawVector(*Form1->Canvas(), panelOrigin(), 8, 5);
    const QImage s = surface();
    for (int x = 21; x <= 25; ++x) EXPECT_EQ(surfacePixel(s, x, 370), clBlue) << x;
    for (int dy : {-1, 1}) EXPECT_EQ(surfacePixel(s, 24, 370 + dy), clBlue);
    EXPECT_EQ(surfacePixel(s, 21, 369), clBtnFace); // the line is one pixel wide
    EXPECT_EQ(surfacePixel(s, 26, 370), clBtnFace);

    // The drawing stays through repaints; only the next clear removes it.
    EXPECT_EQ(surfacePixel(surface(), 24, 371), clBlue);
}

TEST(VectorPanel, DrawingFollowsImage1WhenTheFormIsScrolled)
{
    Form1->Show();
    QCoreApplication::processEvents();
    Form1->ScrollArea()->verticalScrollBar()->setValue(100);
    Form1->Refresh();
    clearVectorPanel(*Form1->Canvas(), panelOrigin());
    EXPECT_EQ(panelOrigin(), QPoint(16, 265));
    Form1->Canvas()->MoveTo(16 + 5, 265 + 5);
    drawVector(*Form1->Canvas(), panelOrigin(), 5, 9);
    const QImage s = surface(); // surface coordinates: unscrolled
    EXPECT_EQ(surfacePixel(s, 16, 365), clBlue);
    EXPECT_EQ(surfacePixel(s, 21, 372), clBlue);
    EXPECT_EQ(surfacePixel(s, 21, 374), clBlue);
}

// The runner and the report draw the panel alone, with the same pixels as
// the window's canvas shows below Image1.
TEST(VectorPanel, APanelDrawnAloneIsTheWindowsPanel)
{
    FrameFolder folder;
    folder.write(0, distinctFrame());
    folder.write(1, shifted(distinctFrame(), 2, -1));
    for (const char* key : {"ntss", "full", "flow", "ds"}) {
        SCOPED_TRACE(key);
        const MethodEntry& m = *findMethod(key);
        folder.confirmDialogs();
        Form1->Edit1->SetText("1");
        startRun(m);
        m.timer->Fire();
        const QImage alone = renderVectorPanel(lastField(), m.row->drawing);
        const QImage s = surface();
        const QPoint origin = panelOrigin() + Form1->ScrollOffset();
        for (int y = 0; y < 288; ++y)
            for (int x = 0; x < 352; ++x)
                ASSERT_EQ(alone.pixel(x, y) & 0xFFFFFF, s.pixel(origin.x() + x, origin.y() + y) & 0xFFFFFF) << x << "," << y;
    }
}

} // namespace
