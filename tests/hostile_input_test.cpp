// Frames from broken or hostile encoders and count texts of every kind: each
// is refused with a message that names the file or quotes the text, and
// nothing of the pass happens.
#include "tests/bmp_builder.h"
#include "tests/support.h"

#include "frames/frame_steps.h"
#include "core/exceptions.h"
#include "sources/bitmap_decode.h"

#include <QDir>
#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

namespace {

BmpLayout valid24() { return {.pixels = rows24(352, 288, [](int x, int y) { return uint32_t(x * 7 + y * 1000); })}; }

struct HostileCase {
    const char* name;
    std::string bytes;
};

std::vector<HostileCase> hostileFiles()
{
    std::vector<HostileCase> cases;
    cases.push_back({"empty file", ""});
    {
        BmpLayout s = valid24();
        s.pixels.clear();
        cases.push_back({"header only", buildBmp(s)});
    }
    {
        BmpLayout s = valid24();
        s.pixels.resize(s.pixels.size() / 2);
        cases.push_back({"truncated pixel data", buildBmp(s)});
    }
    for (auto [w, h] : {std::pair<int64_t, int64_t>{0, 288}, {352, 0}, {-352, 288}, {100000, 100000},
                        {int64_t(1) << 31, 288}, {352, -(int64_t(1) << 31)}}) {
        BmpLayout s = valid24();
        s.width = int32_t(uint32_t(w));
        s.height = int32_t(uint32_t(h));
        cases.push_back({"dimensions", buildBmp(s)});
    }
    {
        BmpLayout s = valid24();
        s.pixelOffset = 1u << 30;
        cases.push_back({"pixel offset beyond the end", buildBmp(s)});
    }
    {
        BmpLayout s{.width = 352, .height = 288, .bitsPerPixel = 8, .palette = {0x000000, 0xFFFFFF}};
        s.pixels.assign(352 * 288, char(200));
        cases.push_back({"palette index beyond the palette", buildBmp(s)});
    }
    {
        BmpLayout s{.width = 352, .height = 288, .bitsPerPixel = 8, .compression = 1};
        s.palette.resize(256);
        s.pixels = std::string("\xFF\x01\xFF\x01\xFF\x01\xFF\x01", 8) + std::string("\x00\x01", 2); // 4 runs of 255 in a 352-wide row? no: overrun below
        s.pixels.clear();
        for (int i = 0; i < 2000; ++i) s.pixels += std::string("\xFF\x07", 2); // 2000 runs of 255 pixels: past the image
        s.pixels += std::string("\x00\x01", 2);
        cases.push_back({"RLE runs that overrun the image", buildBmp(s)});
    }
    cases.push_back({"PNG renamed", std::string("\x89PNG\r\n\x1a\n\0\0\0\rIHDR", 16)});
    return cases;
}

// The first NTSS tick over folder: one report naming "I (0).bmp", and
// nothing of the pass done.
void expectFirstFrameRefused(const FrameFolder& folder)
{
    folder.confirmDialogs();
    Form1->Edit1->SetText("1");
    Form1->NTSSClick(nullptr);
    shownErrors().clear();
    Application->Reporter()->HandlerSucceeded();
    Form1->Timer1->Fire();
    ASSERT_EQ(shownErrors().size(), 1u);
    EXPECT_NE(shownErrors()[0].find("I (0).bmp"), std::string::npos) << shownErrors()[0];
    EXPECT_EQ(runState().frameIndex, 0);
    EXPECT_EQ(Form1->Label5->Caption(), "   (T)  Image   ");
}

TEST(HostileFrames, EachIsRefusedByNameAndNothingAdvances)
{
    captureErrors();
    for (const HostileCase& c : hostileFiles()) {
        SCOPED_TRACE(c.name);
        FrameFolder folder;
        folder.writeBytes(0, c.bytes);
        folder.write(1, distinctFrame());
        expectFirstFrameRefused(folder);
    }
}

TEST(HostileFrames, FoldersPipesAndDevicesAreRefusedWithoutWaiting)
{
    captureErrors();
    FrameFolder folder;
    folder.write(1, distinctFrame());
    const QString frame0 = QString::fromStdString(folder.path() + "/I (0).bmp");
    const std::function<void()> makers[] = {
        [&] { QDir().mkdir(frame0); },
        [&] { ASSERT_EQ(mkfifo(frame0.toLocal8Bit().constData(), 0600), 0); },
        [&] { QFile::link("/dev/zero", frame0); },
    };
    for (const auto& make : makers) {
        QDir(frame0).removeRecursively();
        QFile::remove(frame0);
        make();
        expectFirstFrameRefused(folder);
    }
}

TEST(HostileFrames, AFileWithoutReadPermissionIsRefusedByName)
{
    if (geteuid() == 0) GTEST_SKIP() << "root may read every file";
    FrameFolder folder;
    folder.write(0, distinctFrame());
    QFile::setPermissions(QString::fromStdString(folder.path() + "/I (0).bmp"), QFileDevice::Permissions());
    QDir::setCurrent(QString::fromStdString(folder.path()));
    try {
        loadFrame(Form1->Image1, 0);
        ADD_FAILURE() << "loaded";
    } catch (const EFOpenError& e) {
        EXPECT_NE(e.Message().find("I (0).bmp"), std::string::npos) << e.Message();
    }
}

TEST(HostileCounts, EveryTextIsAnIntegerByTheRuleOrAnErrorQuotingIt)
{
    captureErrors();
    FrameFolder folder;
    folder.write(0, distinctFrame());
    folder.write(1, distinctFrame());
    folder.confirmDialogs();
    struct Case {
        const char* text;
        bool integer;
        bool passes; // a pass over frames 0 and 1 follows
    };
    const Case cases[] = {
        {"", false, false},           {" 3", false, false},  {"3 ", false, false},         {"+3", true, true},
        {"-1", true, false},          {"0", true, false},    {"2147483647", true, true},   {"2147483648", false, false},
        {"2.5", false, false},        {"1e3", false, false}, {"abc", false, false},
        {"\xEF\xBC\x93", false, false}, // full-width 3
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        Form1->NTSSClick(nullptr);
        Form1->Edit1->SetText(c.text);
        shownErrors().clear();
        Application->Reporter()->HandlerSucceeded();
        Form1->Timer1->Fire();
        EXPECT_EQ(runState().frameIndex, c.passes ? 1 : 0);
        EXPECT_EQ(Form1->Timer1->Enabled(), !c.integer || c.passes); // an integer <= 0 ends the run
        if (c.integer) {
            EXPECT_TRUE(shownErrors().empty());
        } else {
            ASSERT_EQ(shownErrors().size(), 1u);
            EXPECT_NE(shownErrors()[0].find(std::string("'") + c.text + "'"), std::string::npos) << shownErrors()[0];
        }
    }
}

} // namespace

namespace {

TEST(BitmapVariants, EveryEncodingUsersMeetReadsAsItsColours)
{
    FrameFolder folder;
    QDir::setCurrent(QString::fromStdString(folder.path()));
    for (const BitmapVariant& v : bitmapVariants()) {
        SCOPED_TRACE(v.name);
        folder.writeBytes(0, v.bytes);
        ASSERT_NO_THROW(loadFrame(Form1->Image1, 0));
        int wrong = 0;
        for (int y = 0; y < 288; ++y)
            for (int x = 0; x < 352; ++x) {
                const bool inside = x < v.width && y < v.height;
                const TColor want = inside ? fromQRgb(0xFF000000u | v.expected[size_t(y) * size_t(v.width) + size_t(x)]) : -1;
                if (readPixel(Form1->Image1, x, y) != want && ++wrong <= 3)
                    ADD_FAILURE() << "(" << x << ", " << y << "): " << std::hex << readPixel(Form1->Image1, x, y) << " not " << want;
            }
        EXPECT_EQ(wrong, 0);
    }
}

// Plain 24-bit files skip Qt's reader; every kind must still give the
// reader's very pixels.
TEST(BitmapVariants, DecodeToTheSamePixelsAsQtsReader)
{
    for (const BitmapVariant& v : bitmapVariants()) {
        SCOPED_TRACE(v.name);
        const QByteArray bytes = QByteArray::fromStdString(v.bytes);
        QImage decoded = QImage(v.width, v.height, QImage::Format_RGB32); // memory to reuse, as from a frame before
        ASSERT_FALSE(decodeBitmap(bytes, decoded).has_value());
        QBuffer buffer;
        buffer.setData(bytes);
        buffer.open(QIODevice::ReadOnly);
        QImage read = QImageReader(&buffer, "bmp").read();
        ASSERT_FALSE(read.isNull());
        ASSERT_EQ(decoded.format(), QImage::Format_RGB32);
        ASSERT_EQ(decoded.size(), read.size());
        int wrong = 0;
        for (int y = 0; y < read.height(); ++y)
            for (int x = 0; x < read.width(); ++x)
                wrong += (decoded.pixel(x, y) & 0xFFFFFF) != (read.pixel(x, y) & 0xFFFFFF);
        EXPECT_EQ(wrong, 0);
    }
}

} // namespace
