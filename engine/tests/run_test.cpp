// A run as any front end drives it: its state is its own, its labels follow
// the window's rules, and its working memory can serve a later run.
#include "core/exceptions.h"
#include "core/measures.h"
#include "demo/demo_sequence.h"
#include "engine/run.h"
#include "presentation/run_captions.h"
#include "sources/bmp_folder_source.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <utility>
#include <vector>

namespace {

// The demo sequence in a folder.
class RunOverDemo : public testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(writeDemoSequence(dir.path().toStdString(), 4)); }
    std::unique_ptr<::Run> runOf(const char* key, WorkStore* memory = nullptr)
    {
        return std::make_unique<::Run>(*findMethodRow(key), std::make_shared<BmpFolderSource>(dir.path().toStdString()),
                                       RunOptions{}, memory);
    }
    QTemporaryDir dir;
};

// The fields of the passes and the captions after each.
struct Seen {
    std::vector<std::vector<FieldSample>> fields;
    std::vector<std::string> labels;
    std::unique_ptr<RunCaptions> captions;
};

void record(Seen& seen, const ::Run& run)
{
    std::vector<FieldSample>& s = seen.fields.emplace_back();
    run.lastPass()->field->forEachSample([&](const FieldSample& sample) { s.push_back(sample); });
    if (!seen.captions) seen.captions = std::make_unique<RunCaptions>(run.method());
    seen.captions->show(run, ::Run::Tick::pass);
    const LabelModel& l = seen.captions->labels();
    for (int i = 0; i < int(LabelId::count); ++i) seen.labels.push_back(l.caption(LabelId(i)).value_or("-"));
}

// The samples as numbers, to compare fields.
std::vector<std::array<int64_t, 7>> numbers(const std::vector<std::vector<FieldSample>>& fields)
{
    std::vector<std::array<int64_t, 7>> out;
    for (const auto& field : fields)
        for (const FieldSample& s : field) out.push_back({s.x, s.y, s.mx, s.my, s.drawn, s.points, s.cost});
    return out;
}

TEST_F(RunOverDemo, RunsSideBySideGiveWhatEachGivesAlone)
{
    const char* keys[] = {"ntss", "tss", "full", "flow", "ds", "epzs"};
    std::vector<Seen> alone(std::size(keys)), together(std::size(keys));
    for (size_t i = 0; i < std::size(keys); ++i) {
        auto run = runOf(keys[i]);
        for (int k = 0; k < 3; ++k) record(alone[i], (run->pass(), *run));
    }
    // Pass by pass in turn, and TSS twice over, its alternation in each.
    std::vector<std::unique_ptr<::Run>> runs;
    for (const char* key : keys) runs.push_back(runOf(key));
    auto secondTss = runOf("tss");
    Seen secondTssSeen;
    for (int k = 0; k < 3; ++k) {
        for (size_t i = 0; i < runs.size(); ++i) record(together[i], (runs[i]->pass(), *runs[i]));
        record(secondTssSeen, (secondTss->pass(), *secondTss));
    }
    for (size_t i = 0; i < std::size(keys); ++i) {
        SCOPED_TRACE(keys[i]);
        EXPECT_EQ(numbers(alone[i].fields), numbers(together[i].fields));
        EXPECT_EQ(alone[i].labels, together[i].labels);
    }
    EXPECT_EQ(numbers(secondTssSeen.fields), numbers(alone[1].fields));
}

TEST_F(RunOverDemo, MemoryOfAFinishedRunServesTheNextAsFreshMemoryDoes)
{
    // Each method after a run that left its planes (or for EPZS, vectors of
    // earlier passes) dirty: NTSS and Full Search share theirs.
    const std::pair<const char*, const char*> cases[] = {{"ntss", "full"}, {"tss", "tss"}, {"full", "ntss"},
                                                         {"flow", "flow"}, {"ds", "flow"}, {"epzs", "umh"}};
    for (const auto& [key, before] : cases) {
        SCOPED_TRACE(key);
        Seen fresh, reused;
        auto first = runOf(key);
        for (int k = 0; k < 3; ++k) record(fresh, (first->pass(), *first));
        WorkStore memory;
        auto dirty = runOf(before, &memory);
        for (int n = 0; n < 3; ++n) dirty->pass();
        dirty.reset();
        auto second = runOf(key, &memory);
        for (int k = 0; k < 3; ++k) record(reused, (second->pass(), *second));
        EXPECT_EQ(numbers(fresh.fields), numbers(reused.fields));
        EXPECT_EQ(fresh.labels, reused.labels);
        EXPECT_EQ(second->state().centerCount, first->state().centerCount);
    }
}

TEST_F(RunOverDemo, LabelsAreSetByTheCommandThePassesAndTheSummaryOfWhatTheMethodKeeps)
{
    struct Case {
        const char* key;
        bool statistics, counts;
    };
    const Case cases[] = {{"ntss", true, true}, {"full", false, true}, {"flow", false, false}, {"ds", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        auto run = runOf(c.key);
        RunCaptions captions(run->method());
        const LabelModel& l = captions.labels();
        auto set = [&](LabelId id) { return l.caption(id).has_value(); };
        EXPECT_EQ(l.caption(LabelId::label12), c.statistics ? std::optional<std::string>("0.0") : std::nullopt);
        EXPECT_EQ(set(LabelId::label5), false);

        auto tick = [&](int32_t count) {
            const ::Run::Tick t = run->tick(count);
            captions.show(*run, t);
            return t;
        };
        EXPECT_EQ(tick(1), ::Run::Tick::pass);
        EXPECT_EQ(l.caption(LabelId::label5), " T (0) Image ");
        EXPECT_EQ(l.caption(LabelId::label6), " T (1) Image ");
        EXPECT_EQ(set(LabelId::label9), c.statistics);
        EXPECT_EQ(set(LabelId::label17), false); // counts show at the end
        EXPECT_NE(l.caption(qualityLast(0)).value_or("").find(" dB"), std::string::npos);

        EXPECT_EQ(tick(1), ::Run::Tick::summary);
        EXPECT_EQ(run->frameIndex(), 1);
        EXPECT_EQ(set(LabelId::label14) && *l.caption(LabelId::label14) != "0.0", c.statistics);
        EXPECT_EQ(set(LabelId::label17), c.counts);

        // What the run does not set, the form goes on showing.
        const LabelModel before = startupLabels();
        EXPECT_EQ(l.shown(LabelId::label9, before), c.statistics ? *l.caption(LabelId::label9) : " 0.0 ");
    }
}

// The window shows every number of its labels with the user's separator.
TEST_F(RunOverDemo, CaptionsTakeTheDecimalSeparatorTheyAreGiven)
{
    auto run = runOf("ntss");
    RunCaptions point(run->method()), comma(run->method(), ',');
    for (int k = 0; k < 2; ++k) {
        const ::Run::Tick t = run->tick(2);
        point.show(*run, t);
        comma.show(*run, t);
    }
    point.show(*run, run->tick(2));
    comma.show(*run, run->tick(2));
    for (int i = 0; i < int(LabelId::count); ++i) {
        std::string expected = point.labels().caption(LabelId(i)).value_or("");
        if (i != int(LabelId::label5) && i != int(LabelId::label6)) std::replace(expected.begin(), expected.end(), '.', ',');
        EXPECT_EQ(comma.labels().caption(LabelId(i)).value_or(""), expected) << i;
    }
    EXPECT_NE(comma.labels().caption(qualityMean(0))->find(','), std::string::npos);
}

// One definition of the run means: what a run shows as it goes (the
// window's labels) is what the tables make of its passes afterwards.
TEST_F(RunOverDemo, TheRunsMeansAreTheRunMeansOfItsPasses)
{
    for (const char* key : {"ntss", "flow", "ds"}) {
        SCOPED_TRACE(key);
        auto run = runOf(key);
        std::vector<PassMetrics> passes;
        for (int k = 0; k < 3; ++k) passes.push_back(run->pass().metrics);
        const RunMeans live = run->figures().means, after = runMeans(passes);
        EXPECT_EQ(live.passes, 3);
        for (const Measure& m : measures()) EXPECT_EQ(m.text(m.of(live)), m.text(m.of(after))) << m.key;
        EXPECT_EQ(*live.psnr, (passes[0].psnr + passes[1].psnr + passes[2].psnr) / 3);
        EXPECT_EQ(*live.gain, *live.psnr - *live.psnrZero);
    }
}

} // namespace
