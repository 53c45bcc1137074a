#include "panel/vector_panel.h"

#include "app/Unit1.h"
#include "panel/pass_observer.h"
#include "platform/conversions.h"
#include "store/run_state.h"

#include <cmath>
#include <cstdlib>

QPoint panelPoint(int x, int y) { return QPoint(Form1->Image1->Left() + x, Form1->Image1->Top() + panelOffsetY + y); }

void clearVectorPanel()
{
    Form1->Refresh();
    TCanvas* canvas = Form1->Canvas();
    canvas->Pen()->SetWidth(1);
    canvas->Pen()->SetColor(clBlue);
    const int left = Form1->Image1->Left(), top = Form1->Image1->Top();
    canvas->Rectangle(left, top + panelOffsetY, left + frameWidth, top + panelOffsetY + frameHeight);
}

void drawVector(int x, int y)
{
    TCanvas* canvas = Form1->Canvas();
    const QPoint p = panelPoint(x, y);
    canvas->Pen()->SetWidth(1);
    canvas->LineTo(p.x(), p.y());
    canvas->Pen()->SetWidth(3);
    canvas->MoveTo(p.x(), p.y());
    canvas->LineTo(p.x(), p.y());
}

void addVectorLength()
{
    TRunState& s = RunState;
    const int32_t dx = s.sampleX - s.matchPos[0], dy = s.sampleY - s.matchPos[1];
    const int32_t squared = dx * dx + dy * dy;
    s.frameDistance = float((long double)s.frameDistance + sqrtl((long double)squared));
}

void classifyVector()
{
    TRunState& s = RunState;
    const int32_t d = std::abs(s.matchPos[0] - s.sampleX) + std::abs(s.matchPos[1] - s.sampleY);
    if (d <= 2)
        ++s.centerCount;
    else
        ++s.noncenterCount;
}

void finishPixelSearchSample()
{
    const TRunState& s = RunState;
    const bool moved = s.matchPos[0] != s.sampleX || s.matchPos[1] != s.sampleY;
    if (moved) {
        drawVector(s.matchPos[0], s.matchPos[1]);
        addVectorLength();
    }
    classifyVector();
    reportSample(moved);
}

void showFrameStatistics()
{
    TRunState& s = RunState;
    const long double samples = s.sampleCount;
    Form1->Label9->SetCaption(FloatToStr((long double)s.searchPointCount / samples));
    Form1->Label15->SetCaption(FloatToStr((long double)s.frameDistance / samples));
    s.distanceTotal = float((long double)s.distanceTotal + (long double)s.frameDistance / samples);
    s.frequencyTotal = float((long double)s.frequencyTotal + (long double)s.searchPointCount / samples);
}

QImage panelSnapshot()
{
    QImage out(frameWidth, frameHeight, QImage::Format_RGB32);
    out.fill(toQColor(clBtnFace));
    const TBounds& image1 = Form1->Image1->SurfaceBounds();
    QPainter p(&out);
    p.drawImage(QPoint(0, 0), Form1->Canvas()->Layer(),
                QRect(image1.left, image1.top + panelOffsetY, frameWidth, frameHeight));
    return out;
}
