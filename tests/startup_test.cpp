// The program right after start-up, before any command.
#include "tests/support.h"

#include <QCoreApplication>
#include <QMenuBar>
#include <QScrollArea>
#include <QScrollBar>

#include <QMenu>

#include <gtest/gtest.h>

namespace {

// Form1 is created once per process, in main, so these values hold only while no earlier test in
// the same process has run a command or changed a control. The label test at the end of this file
// leaves other text in Label9 and Edit1, and would spoil this one if it ran first.
TEST(StartUp, NoTimerRunsAndEveryControlShowsItsStoredText)
{
    for (TTimer* t : {Form1->Timer1, Form1->Timer2, Form1->Timer3, Form1->Timer4}) {
        EXPECT_FALSE(t->Enabled());
        EXPECT_EQ(t->Interval(), 1000);
    }
    EXPECT_TRUE(Form1->DoubleBuffered());
    EXPECT_EQ(Form1->Edit1->Text(), "0");
    // The comparison is exact, so the leading, trailing and double spaces are part of what is
    // checked: " 0.0 " and " 0.0  " are different captions.
    const std::pair<TLabel*, const char*> captions[] = {
        {Form1->Label1, " 開起至 "}, {Form1->Label2, "張  "},
        {Form1->Label8, " Search frequency: "}, {Form1->Label9, " 0.0 "},
        {Form1->Label10, "Distance per frame: "}, {Form1->Label15, " 0.0 "},
        {Form1->Label13, " Average Search  Frequency "}, {Form1->Label14, " 0.0  "},
        {Form1->Label11, " Average Distance "}, {Form1->Label12, " 0.0  "},
        {Form1->Label19, " center  "}, {Form1->Label17, "0.0"},
        {Form1->Label20, " noncenter"}, {Form1->Label18, "0.0"},
        {Form1->Label5, "   (T)  Image   "}, {Form1->Label6, "   (T+1)  Image   "},
        {Form1->Label7, ""},
    };
    for (const auto& [label, text] : captions) EXPECT_EQ(label->Caption(), text);
    // The runner's --labels starts from the same captions.
    const LabelModel startup = startupLabels();
    // The position in this array is the LabelId: the loop casts i to it, so Label5 must match id 0
    // and Label18 id 7. A new statistic label needs its entry here at the same index, or the loop
    // compares the wrong pair or reads past the end.
    const TLabel* statistics[] = {Form1->Label5,  Form1->Label6,  Form1->Label9,  Form1->Label12,
                                  Form1->Label14, Form1->Label15, Form1->Label17, Form1->Label18};
    for (int i = 0; i < statisticLabels; ++i) EXPECT_EQ(statistics[i]->Caption(), startup.caption(LabelId(i)));
    for (int row = 0; row < qualityRows; ++row) {
        EXPECT_EQ(Form1->Quality.last[row]->Caption(), startup.caption(qualityLast(row)));
        EXPECT_EQ(Form1->Quality.mean[row]->Caption(), startup.caption(qualityMean(row)));
    }
}

TEST(StartUp, ControlsSitAtTheirClientPositions)
{
    struct Place {
        TControl* control;
        int left, top;
    };
    // Tops are those of an unscrolled form. Scrolling shifts what Top() returns, so the scroll
    // test below, which leaves the bar at 100, must not come before this one in a process.
    const Place places[] = {{Form1->Label1, 24, 8},   {Form1->Edit1, 72, 0},    {Form1->Label2, 112, 8},
                            {Form1->Label8, 152, 8},  {Form1->Label9, 248, 8},  {Form1->Label10, 152, 32},
                            {Form1->Label15, 248, 32}, {Form1->Label13, 384, 8}, {Form1->Label14, 528, 8},
                            {Form1->Label11, 384, 32}, {Form1->Label12, 528, 32}, {Form1->Label19, 640, 8},
                            {Form1->Label17, 704, 8}, {Form1->Label20, 640, 32}, {Form1->Label18, 704, 32},
                            {Form1->Label5, 8, 56},   {Form1->Label6, 376, 56}, {Form1->Image1, 16, 72},
                            {Form1->Image2, 376, 72}, {Form1->Label7, 72, 992}};
    for (const Place& p : places) {
        EXPECT_EQ(p.control->Left(), p.left);
        EXPECT_EQ(p.control->Top(), p.top);
    }
    // Image1 is as large as a test frame. From left 16 it reaches 16 + 352 = 368, which leaves 8
    // pixels before Image2 at 376.
    EXPECT_EQ(Form1->Image1->Width(), 352);
    EXPECT_EQ(Form1->Image1->Height(), 288);
    EXPECT_EQ(Form1->Edit1->Widget()->geometry(), QRect(72, 0, 33, 21));
}

TEST(StartUp, MenuHoldsTheFourMethodsThenTheBlockSearchesThenDenseFlowAfterSeparators)
{
    const QList<QAction*> top = Form1->Window()->menuBar()->actions();
    ASSERT_EQ(top.size(), 2);
    EXPECT_EQ(top[0]->text().toStdString(), "演算法");
    EXPECT_EQ(top[1]->text().toStdString(), "檢視"); // view_panel_test.cpp has its items
    // A separator is written as "-", so a single comparison covers the commands, their order and
    // their grouping. A command added, renamed or moved in the menu needs the same change in the
    // list.
    std::vector<std::string> commands;
    for (QAction* a : top[0]->menu()->actions()) commands.push_back(a->isSeparator() ? "-" : a->text().toStdString());
    EXPECT_EQ(commands, (std::vector<std::string>{"NTSS", "TSS", "Full Search", "Optical Flow", "-", "ES 16×16",
                                                  "TSS 16×16", "NTSS 16×16", "SES", "4SS", "DS", "HEXBS", "ARPS", "TDLS",
                                                  "EPZS", "UMH", "-", "Horn-Schunck", "Horn-Schunck (coarse to fine)",
                                                  "DIS ultrafast (OpenCV)", "DIS fast (OpenCV)", "DIS medium (OpenCV)",
                                                  "Farneback (OpenCV)", "Pyramidal Lucas-Kanade (OpenCV)", "-",
                                                  "Codec vectors (the video's own)", "-",
                                                  "Fit videos to 352×288", "Ties to the centre", "-", "½ pixel", "¼ pixel",
                                                  "-", "Block size", "Partitions", "Search range…",
                                                  "Match the blocks of T in T + 1", "-", "Horn-Schunck α…",
                                                  "Horn-Schunck iterations…"}));
    // Stays null when no entry has this text, and the assertion then ends the test before the
    // pointer is used.
    const QMenu* sizes = nullptr;
    for (QAction* a : top[0]->menu()->actions())
        if (a->text() == "Block size") sizes = a->menu();
    ASSERT_NE(sizes, nullptr);
    // The checked choice gets " *" appended, so the list also proves that 16 × 16 is the default
    // and that no other size is checked with it.
    std::vector<std::string> choices;
    for (QAction* a : sizes->actions()) choices.push_back(a->text().toStdString() + (a->isChecked() ? " *" : ""));
    EXPECT_EQ(choices, (std::vector<std::string>{"8 × 8", "16 × 16 *", "32 × 32"}));
    const QMenu* partitions = nullptr;
    for (QAction* a : top[0]->menu()->actions())
        if (a->text() == "Partitions") partitions = a->menu();
    ASSERT_NE(partitions, nullptr);
    // The vector is used again; without this the three block sizes would still stand before the
    // partitions.
    choices.clear();
    for (QAction* a : partitions->actions()) choices.push_back(a->text().toStdString() + (a->isChecked() ? " *" : ""));
    EXPECT_EQ(choices, (std::vector<std::string>{"16 × 16 only *", "Down to 8 × 8", "Down to 4 × 4"}));
}

TEST(StartUp, ClientAreaScrollsVerticallyToTheBottomOfTheLowestControl)
{
    Form1->Show();
    // Lets Qt handle the pending show and layout events, since the scroll bars' ranges are not
    // settled before that.
    QCoreApplication::processEvents();
    QScrollArea* area = Form1->ScrollArea();
    EXPECT_GT(area->verticalScrollBar()->maximum(), 0);
    EXPECT_EQ(area->horizontalScrollBar()->maximum(), 0);
    // A scroll bar's maximum is the content's height less the viewport's, so the sum is the
    // content's height whatever the window's size. Label7 starts at 992, which leaves 13 pixels
    // down to 1005.
    EXPECT_EQ(area->verticalScrollBar()->maximum() + area->viewport()->height(), 1005);

    // Scrolling moves the controls, and the panel follows Image1.
    area->verticalScrollBar()->setValue(100);
    // Top() counts from the visible area and not from the content, so it goes negative here: 72 -
    // 100 = -28.
    EXPECT_EQ(Form1->Image1->Top(), 72 - 100);
}

TEST(StartUp, NoRunBeforeACommandAndARunsWorkStoreStartsZeroWithoutPlanes)
{
    // True only until a command is confirmed in this process. The store below is therefore built
    // directly, as workStore() would go through a null run.
    EXPECT_EQ(windowRun(), nullptr);
    const WorkStore store;
    const RunTotals& s = store.state;
    EXPECT_EQ(s.frameIndex, 0);
    EXPECT_EQ(s.centerCount + s.noncenterCount, 0);
    EXPECT_EQ(s.distanceTotal + s.frequencyTotal, 0.0f);
    EXPECT_EQ(store.planes.bytes(), 0u); // made by the first pass that needs them
}

// Labels are measured and the box is made only when needed (a form nobody
// sees loads no font); hidden or shown, they behave the same.
TEST(StartUp, LabelsFitTheirCaptionAndTheBoxKeepsItsTextHiddenOrShown)
{
    const QFontMetrics metrics(Form1->Font());
    // The width must equal the text's advance exactly, spaces included, with no margin.
    auto fits = [&](TLabel* label) {
        return label->Width() == metrics.horizontalAdvance(QString::fromStdString(label->Caption()));
    };
    // The hidden round has to come first, because nothing here hides the form again once it is
    // shown.
    for (const bool shown : {false, true}) {
        SCOPED_TRACE(shown ? "shown" : "hidden");
        if (shown) {
            Form1->Show();
            QCoreApplication::processEvents();
        }
        // In the shown round the long caption of the round before is still set, so this also
        // checks that a label shrinks and does not only grow.
        Form1->Label9->SetCaption(" 1 ");
        EXPECT_TRUE(fits(Form1->Label9));
        Form1->Label9->SetCaption(" 0.123456789012345 ");
        EXPECT_TRUE(fits(Form1->Label9));
        EXPECT_GT(Form1->Label9->Width(), metrics.horizontalAdvance(" 1 "));
        Form1->Edit1->SetText(shown ? "25" : "12");
        // Text() is asked before Widget(), so the text is checked before this round asks for the
        // box itself.
        EXPECT_EQ(Form1->Edit1->Text(), shown ? "25" : "12");
        EXPECT_EQ(Form1->Edit1->Widget()->text().toStdString(), shown ? "25" : "12");
        // Written straight into the Qt widget, as typing would do; Text() must return this and not
        // the string last given to SetText.
        Form1->Edit1->Widget()->setText("7");
        EXPECT_EQ(Form1->Edit1->Text(), "7");
    }
    // Qt calls a child visible only when its parents are visible too, so a box first asked for
    // while the form was hidden must have appeared with it.
    EXPECT_TRUE(Form1->Edit1->Widget()->isVisible());
}

} // namespace
