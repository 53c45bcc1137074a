#include "tests/support.h"

#include "frames/frame_steps.h"
#include "sources/bmp_folder_source.h"
#include "methods/methods.h"
#include "core/exceptions.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <sys/stat.h>
#include <thread>

namespace {

TEST(FrameSource, NamesAndCaptions)
{
    EXPECT_EQ(frameFileName(0), "I (0).bmp");
    EXPECT_EQ(frameFileName(9), "I (9).bmp");
    EXPECT_EQ(frameFileName(10), "I (10).bmp");
    EXPECT_EQ(frameCaption(0), " T (0) Image ");
    EXPECT_EQ(frameCaption(3), " T (3) Image ");
}

TEST(FrameSource, ReadsPackedColoursWithRedInTheLowByte)
{
    FrameFolder folder;
    QImage img = uniformFrame(qRgb(0, 0, 0));
    img.setPixel(0, 0, qRgb(255, 0, 0));
    img.setPixel(1, 0, qRgb(0, 255, 0));
    img.setPixel(2, 0, qRgb(0, 0, 255));
    img.setPixel(351, 287, qRgb(255, 255, 255));
    img.setPixel(5, 7, qRgb(0x12, 0x34, 0x56));
    folder.write(0, img);
    QDir::setCurrent(QString::fromStdString(folder.path()));
    loadFrame(Form1->Image1, 0);
    EXPECT_EQ(readPixel(Form1->Image1, 0, 0), 255);
    EXPECT_EQ(readPixel(Form1->Image1, 1, 0), 65280);
    EXPECT_EQ(readPixel(Form1->Image1, 2, 0), 16711680);
    EXPECT_EQ(readPixel(Form1->Image1, 351, 287), 16777215);
    EXPECT_EQ(readPixel(Form1->Image1, 5, 7), 0x563412);
    EXPECT_EQ(readPixel(Form1->Image1, 3, 0), 0);
    EXPECT_EQ(readPixel(Form1->Image1, 352, 0), -1);
    EXPECT_EQ(readPixel(Form1->Image1, 0, 288), -1);
    EXPECT_EQ(readPixel(Form1->Image1, -1, 0), -1);
}

TEST(FrameSource, FillsPlanesFromBothImagesWithMinusOneBeyondASmallFrame)
{
    FrameFolder folder;
    folder.write(0, uniformFrame(qRgb(1, 2, 3), 100, 50)); // smaller
    const QImage big = distinctFrame().scaled(400, 300);   // larger: only the top-left part counts
    folder.write(1, big);
    QDir::setCurrent(QString::fromStdString(folder.path()));
    loadFrame(Form1->Image1, 0);
    loadFrame(Form1->Image2, 1);
    ColourPlanes p;
    fillColourPlanes(Form1->Image1->Picture()->Bitmap()->Image(), Form1->Image2->Picture()->Bitmap()->Image(),
                     *p.current, *p.next);
    EXPECT_EQ(p.current->at(99, 49), 0x030201);
    EXPECT_EQ(p.current->at(100, 49), -1);
    EXPECT_EQ(p.current->at(99, 50), -1);
    EXPECT_EQ(p.current->at(351, 287), -1);
    for (int y : {0, 150, 287})
        for (int x : {0, 200, 351}) EXPECT_EQ(p.next->at(x, y), fromQRgb(big.pixel(x, y)));
}

TEST(FrameSource, FailedLoadsNameTheFileAndKeepThePicture)
{
    FrameFolder folder;
    folder.write(0, uniformFrame(qRgb(9, 9, 9)));
    folder.writeBytes(1, "");
    folder.writeBytes(2, "\x89PNG\r\n\x1a\n not a bitmap");
    QDir::setCurrent(QString::fromStdString(folder.path()));
    loadFrame(Form1->Image1, 0);
    struct Case {
        int frame;
        bool openError;
    };
    for (const Case c : {Case{1, false}, Case{2, false}, Case{3, true}}) {
        try {
            loadFrame(Form1->Image1, c.frame);
            ADD_FAILURE() << "frame " << c.frame << " loaded";
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find(frameFileName(c.frame)), std::string::npos) << e.Message();
            EXPECT_EQ(dynamic_cast<const EFOpenError*>(&e) != nullptr, c.openError) << e.Message();
        }
        EXPECT_EQ(readPixel(Form1->Image1, 0, 0), 0x090909);
    }
}

} // namespace

namespace {

TEST(FrameSource, AFrameRewrittenInPlaceIsReadAgain)
{
    FrameFolder folder;
    QDir::setCurrent(QString::fromStdString(folder.path()));
    folder.write(0, uniformFrame(qRgb(1, 1, 1)));
    loadFrame(Form1->Image1, 0);
    loadFrame(Form1->Image2, 0); // the same file again
    EXPECT_EQ(readPixel(Form1->Image2, 0, 0), 0x010101);
    folder.write(0, uniformFrame(qRgb(2, 2, 2))); // same size, new content
    loadFrame(Form1->Image1, 0);
    EXPECT_EQ(readPixel(Form1->Image1, 0, 0), 0x020202);
    EXPECT_EQ(readPixel(Form1->Image2, 0, 0), 0x010101); // the other control keeps its picture
    QFile::remove(QString::fromStdString(folder.path() + "/I (0).bmp"));
    EXPECT_THROW(loadFrame(Form1->Image1, 0), EFOpenError);
}

} // namespace

namespace {

// Loading frame n decodes frame n + 1 ahead on another thread. Whatever
// happens to that file before it is loaded, the load shows or refuses the
// file as it is then, never the picture read ahead.
TEST(FrameSource, AFrameReadAheadIsUsedOnlyIfTheFileIsUnchanged)
{
    captureErrors();
    FrameFolder folder;
    QDir::setCurrent(QString::fromStdString(folder.path()));
    const QString frame1 = QString::fromStdString(folder.path() + "/I (1).bmp");
    const QImage small = distinctFrame(7).copy(0, 0, 200, 100);
    struct Case {
        const char* change;
        std::function<void()> make;
        int errorKind; // 0 none, 1 open error, 2 invalid bitmap
        QImage shown;
    };
    const Case cases[] = {
        {"unchanged", [] {}, 0, distinctFrame(3)},
        {"rewritten smaller", [&] { folder.write(1, small); }, 0, small},
        {"not a bitmap now", [&] { folder.writeBytes(1, "BM but nothing more"); }, 2, {}},
        {"removed", [&] { QFile::remove(frame1); }, 1, {}},
        {"now a pipe", [&] { QFile::remove(frame1); mkfifo(frame1.toLocal8Bit().constData(), 0600); }, 1, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.change);
        QFile::remove(frame1);
        folder.write(0, distinctFrame(2));
        folder.write(1, distinctFrame(3));
        loadFrame(Form1->Image1, 0);
        std::this_thread::sleep_for(std::chrono::milliseconds(50)); // let the read-ahead finish first
        c.make();
        try {
            loadFrame(Form1->Image2, 1);
            ASSERT_EQ(c.errorKind, 0);
            const TBitmap* shown = Form1->Image2->Picture()->Bitmap();
            ASSERT_EQ(shown->Width(), c.shown.width());
            ASSERT_EQ(shown->Height(), c.shown.height());
            for (int y = 0; y < c.shown.height(); y += 7)
                for (int x = 0; x < c.shown.width(); x += 5)
                    ASSERT_EQ(readPixel(Form1->Image2, x, y), fromQRgb(c.shown.pixel(x, y))) << x << ", " << y;
        } catch (const Exception& e) {
            EXPECT_NE(e.Message().find("I (1).bmp"), std::string::npos) << e.Message();
            EXPECT_EQ(c.errorKind, dynamic_cast<const EFOpenError*>(&e) ? 1 : 2) << e.Message();
        }
    }
}

} // namespace
