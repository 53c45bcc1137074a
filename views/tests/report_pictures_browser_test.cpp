// The report's pictures laid out by a real browser (headless Chromium, when
// installed) at 1280 px: each method's row of pictures on one line, within
// the page, each picture shown at the width its arrows were drawn for.
#include "report/report_pictures.h"
#include "report/report_writer.h"

#include "field_builders.h"
#include "report_input.h"

#include <gtest/gtest.h>

#include <QRegularExpression>
#include <QStandardPaths>
#include <QString>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Reads bytes unchanged; a file that cannot be opened gives an empty string rather than an error.
std::string readAll(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// What the browser measured, written onto the body by a script added to a
// copy of the page (the page itself has none).
constexpr const char* measure = R"(<script>
const main = document.querySelector('main');
const right = main.getBoundingClientRect().right - parseFloat(getComputedStyle(main).paddingRight);
let overflow = -1e9, split = 0, rows = 0;
for (const name of document.querySelectorAll('.picture-grid .row-name')) {
  const tops = new Set();
  for (let e = name.nextElementSibling; e && !e.classList.contains('row-name'); e = e.nextElementSibling) {
    if (e.tagName !== 'FIGURE') continue;
    tops.add(Math.round(e.getBoundingClientRect().top));
    overflow = Math.max(overflow, e.getBoundingClientRect().right - right);
  }
  if (name.dataset.pass !== undefined) { ++rows; if (tops.size !== 1) ++split; }
}
const img = document.querySelector('.picture-grid .row-name[data-pass] ~ figure img');
document.body.dataset.overflow = Math.round(overflow);
document.body.dataset.split = split;
document.body.dataset.rows = rows;
document.body.dataset.imgWidth = Math.round(img.getBoundingClientRect().width);
</script>)";

// The pictures and the report are written first, then a copy of the page gets the measuring
// script. The browser runs it and dumps the resulting DOM, from which the test reads the numbers
// back as attributes of the body.
TEST(ReportInBrowser, EachMethodsPicturesFitOneLineOfThePageAt1280Px)
{
    const std::string chromium = QStandardPaths::findExecutable("chromium").toStdString();
    if (chromium.empty()) GTEST_SKIP() << "chromium is not installed";
    const fs::path work = fs::path(VIEWS_TEST_OUTPUT) / "browser-pictures";
    // Starts from an empty folder, so neither a dump nor a browser profile of an earlier run can
    // be taken for this one's.
    fs::remove_all(work);
    fs::create_directories(work / "report");

    // A frame larger than the pixel methods' region, with truth: five
    // pictures a method.
    const LumaPlane t = planeOf(584, 388, [](int x, int y) { return (x * 5 + y * 3) % 256; });
    // 36 by 24 cells of 16 pixels cover 576 x 384 of the 584 x 388 frame.
    VectorField field = gridField(36, 24, 16, 2, 1, 584, 388);
    // Two floats a pixel, all 1.5: a constant motion is enough, as only the layout is measured
    // here.
    const FlowTruth truth{584, 388, std::vector<float>(2 * 584 * 388, 1.5f)};
    ReportInput in = sampleReportInput();
    ReportPictureSet set;
    // The last value is the shown width over the frame's width, which ties the drawing of the
    // arrows to the image width checked at the end.
    const ViewInput view{field, t.view(), t.view(), 584, 388, 4, VectorDrawing::fromSampleToMatch, &truth,
                         double(reportPictureWidth) / 584};
    for (size_t i = 0; i < in.methods.size(); ++i) {
        in.methods[i].firstPass = writePassPictures((work / "report").string(), in.methods[i].key, view, 0);
        // The set refers to methods by their index in in.methods, so the order of that vector must
        // not change afterwards.
        set.methods.push_back(i);
    }
    set.pass = 0;
    set.truth = writeTruthPictures((work / "report").string(), "", view, 0);
    in.pictureSets = {set};
    // Checked before the browser starts: with fewer pictures a row could fit the page without
    // proving anything.
    ASSERT_EQ(in.methods[0].firstPass.files.size(), 5u);
    writeReport((work / "report").string(), in);

    std::string page = readAll(work / "report" / "index.html");
    // Placed before the last closing body tag, so the pictures' elements are already parsed when
    // the script looks for them.
    page.insert(page.rfind("</body>"), measure);
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // browser reads it. It lies beside index.html to let the relative picture links resolve.
    std::ofstream(work / "report" / "measured.html") << page;
    // The window width is the 1280 px under test. A browser that hangs is ended after 120 seconds,
    // and the non-zero status then fails the assertion below.
    const std::string command = "timeout 120 '" + chromium + "' --headless --no-sandbox --disable-gpu --no-first-run" +
                                " --user-data-dir='" + (work / "profile").string() +
                                "' --window-size=1280,3000 --dump-dom 'file://" +
                                (work / "report" / "measured.html").string() + "' > '" + (work / "dom.html").string() +
                                "' 2> '" + (work / "dom.log").string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << readAll(work / "dom.log");
    const QString dom = QString::fromStdString(readAll(work / "dom.html"));
    // The pattern expects the attributes in the order the script sets them, directly after the tag
    // name; dataset.imgWidth appears in the dump as data-img-width.
    const QRegularExpressionMatch body = QRegularExpression(
        "<body data-overflow=\"(-?\\d+)\" data-split=\"(\\d+)\" data-rows=\"(\\d+)\" data-img-width=\"(\\d+)\"")
                                             .match(dom);
    ASSERT_TRUE(body.hasMatch()) << dom.left(400).toStdString();
    EXPECT_LE(body.captured(1).toInt(), 0) << "pictures beyond the page's right edge";
    EXPECT_EQ(body.captured(2).toInt(), 0) << "a method's pictures wrap";
    // Only row names with a data-pass attribute are counted, which leaves out the truth's row.
    // This also shows that the two checks above looked at real rows.
    EXPECT_EQ(body.captured(3).toInt(), int(in.methods.size()));
    // Two pixels of tolerance leave room for rounding in the layout.
    EXPECT_NEAR(body.captured(4).toInt(), reportPictureWidth, 2);
}

} // namespace
