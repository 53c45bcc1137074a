#include "sources/dataset_layouts.h"

#include "sources/frame_pattern.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cctype>
#include <cstdlib>

namespace {

// How deep below the root a layout is looked for: archives unpack into a
// folder or two of their own ("MPI-Sintel-complete/", "data_scene_flow/").
constexpr int searchDepth = 3;

const std::vector<LayoutRow> rows = {
    // name, frames, grouping, prefix, flow, format, occluded, invalid, non-occluded flow
    {"Middlebury", "other-data", Grouping::folderPerSequence, "", "other-gt-flow/{scene}/flow{digits}.flo",
     TruthFormat::flo, "", "", ""},
    {"Middlebury (eval)", "eval-data", Grouping::folderPerSequence, "eval/", "", TruthFormat::flo, "", "", ""},
    {"MPI-Sintel", "training/clean", Grouping::folderPerSequence, "clean/", "training/flow/{scene}/{stem}.flo",
     TruthFormat::flo, "training/occlusions/{scene}/{stem}.png", "training/invalid/{scene}/{stem}.png", ""},
    {"MPI-Sintel", "training/final", Grouping::folderPerSequence, "final/", "training/flow/{scene}/{stem}.flo",
     TruthFormat::flo, "training/occlusions/{scene}/{stem}.png", "training/invalid/{scene}/{stem}.png", ""},
    {"MPI-Sintel (test)", "test/clean", Grouping::folderPerSequence, "test/clean/", "", TruthFormat::flo, "", "", ""},
    {"MPI-Sintel (test)", "test/final", Grouping::folderPerSequence, "test/final/", "", TruthFormat::flo, "", "", ""},
    {"KITTI 2015", "training/image_2", Grouping::patternPerSequence, "", "training/flow_occ/{stem}.png",
     TruthFormat::kittiPng, "", "", "training/flow_noc/{stem}.png"},
    {"KITTI 2012", "training/image_0", Grouping::patternPerSequence, "", "training/flow_occ/{stem}.png",
     TruthFormat::kittiPng, "", "", "training/flow_noc/{stem}.png"},
    {"HD1K", "hd1k_input/image_2", Grouping::patternPerSequence, "", "hd1k_flow_gt/flow_occ/{stem}.png",
     TruthFormat::kittiPng, "", "", ""},
    {"FlyingChairs", "data", Grouping::patternPerSequence, "", "data/{id}_flow.flo", TruthFormat::flo, "", "", "",
     true, "FlyingChairs_train_val.txt"},
    // Spring's left camera, forward flow frame N -> N + 1, at twice the
    // frame's resolution (the right camera and backward flow are not read).
    {"Spring", "train", Grouping::folderPerSequence, "", "train/{scene}/flow_FW_left/flow_FW_left_{digits}.flo5",
     TruthFormat::flo5, "", "", "", false, "", "frame_left"},
    {"Spring (test)", "test", Grouping::folderPerSequence, "test/", "", TruthFormat::flo5, "", "", "", false, "",
     "frame_left"},
};

struct Fields {
    std::string scene, stem, digits, id;
};

std::string firstDigits(const std::string& s)
{
    size_t a = 0;
    while (a < s.size() && !std::isdigit(static_cast<unsigned char>(s[a]))) ++a;
    size_t b = a;
    while (b < s.size() && std::isdigit(static_cast<unsigned char>(s[b]))) ++b;
    return s.substr(a, b - a);
}

std::string fill(const std::string& root, const char* pattern, const Fields& f)
{
    if (!*pattern) return {};
    std::string out = pattern;
    const std::pair<const char*, const std::string*> keys[] = {
        {"{scene}", &f.scene}, {"{stem}", &f.stem}, {"{digits}", &f.digits}, {"{id}", &f.id}};
    for (const auto& [key, value] : keys)
        for (size_t at; (at = out.find(key)) != std::string::npos;) out.replace(at, std::string(key).size(), *value);
    return root + "/" + out;
}

// The same below no root: a relative path.
std::string fillRelative(const std::string& pattern, const Fields& f)
{
    const std::string filled = fill("", pattern.c_str(), f);
    return filled.empty() ? filled : filled.substr(1);
}

bool isFile(const std::string& path) { return QFileInfo(QString::fromStdString(path)).isFile(); }

// The sequence of pattern p in folder: its frames and the truth of each
// pair, trimmed to the pairs from the first with truth to the last.
LayoutSequence sequenceOf(const LayoutRow& row, const std::string& root, const std::string& folder,
                          const std::string& scene, const std::string& name, const FramePattern& p)
{
    LayoutSequence s{row.name, root, name, {folder, {}, {}}, 0, {}, {}};
    std::vector<TruthFiles> truth;
    std::vector<std::vector<std::string>> estimates;
    const std::string estimate = estimatePattern(row);
    for (size_t i = 0; i < p.files.size(); ++i) {
        const std::string& file = p.files[i];
        const std::string stem = file.substr(0, file.rfind('.'));
        const Fields written{scene, stem, file.substr(p.prefix.size(), file.size() - p.prefix.size() - p.suffix.size()),
                             firstDigits(stem)};
        truth.push_back({fill(root, row.flow, written), row.format, fill(root, row.occluded, written),
                         fill(root, row.invalid, written), fill(root, row.nonOccludedFlow, written)});
        const std::string named = fillRelative(estimate, written);
        estimates.push_back(*row.sequencePrefix ? std::vector<std::string>{row.sequencePrefix + named, named}
                                                : std::vector<std::string>{named});
    }
    if (!*row.flow) return s; // no truth: listed, nothing to evaluate
    long first = -1, last = -1;
    std::vector<bool> present(p.files.size(), false); // each truth file looked up once
    for (size_t k = 0; k + 1 < p.files.size(); ++k)
        if ((present[k] = isFile(truth[k].flow))) {
            if (first < 0) first = long(k);
            last = long(k);
        }
    if (first < 0) {
        s.problem = p.files.size() < 2 ? "one frame, no pair: \"" + folder + "/" + p.files[0] + "\""
                                       : "no truth for any pair (no \"" + truth[0].flow + "\")";
        return s;
    }
    for (long k = first; k <= last; ++k)
        if (!present[size_t(k)]) {
            s.problem = "the truth \"" + truth[size_t(k)].flow + "\" is missing";
            return s;
        }
    for (long k = first; k <= last + 1; ++k) s.pictures.frames.push_back(folder + "/" + p.files[size_t(k)]);
    s.pictures.truth.assign(truth.begin() + first, truth.begin() + last + 1);
    s.estimateNames.assign(estimates.begin() + first, estimates.begin() + last + 1);
    s.pairsWithTruth = int(last - first + 1);
    return s;
}

// The split of each pair by its number (line n: pair n, from 1), read from
// the row's split file at root or beside it; false when there is none.
bool readSplit(const LayoutRow& row, const std::string& root, std::vector<int>& splitOf, std::string& file)
{
    for (const std::string& at : {root + "/" + row.splitFile, root + "/../" + row.splitFile}) {
        QFile f(QString::fromStdString(at));
        if (!f.open(QIODevice::ReadOnly | QIODevice::Text)) continue;
        splitOf.push_back(0); // numbers start at 1
        for (const QByteArray& line : f.readAll().split('\n'))
            if (!line.trimmed().isEmpty()) splitOf.push_back(line.trimmed().toInt());
        return true;
    }
    file = root + "/" + row.splitFile;
    return false;
}

void findRow(const LayoutRow& row, const std::string& root, const std::string& shownRoot, Split split,
             std::vector<LayoutSequence>& out)
{
    const QDir frames(QString::fromStdString(root + "/" + row.frames));
    std::vector<LayoutSequence> found;
    if (row.grouping == Grouping::folderPerSequence) {
        for (const QString& scene : frames.entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name)) {
            std::string folder = frames.filePath(scene).toStdString();
            if (*row.sceneFrames) {
                folder += std::string("/") + row.sceneFrames;
                if (!QFileInfo(QString::fromStdString(folder)).isDir()) continue;
            }
            const std::string name = shownRoot + row.sequencePrefix + scene.toStdString();
            std::string problem;
            const FramePattern p = folderFrames(folder, problem);
            if (!problem.empty()) {
                found.push_back({row.name, root, name, {folder, {}, {}}, 0, problem, {}});
                continue;
            }
            found.push_back(sequenceOf(row, root, folder, scene.toStdString(), name, p));
        }
    } else {
        const std::string folder = frames.path().toStdString();
        for (const FramePattern& p : framePatterns(frames.entryList(QDir::Files, QDir::Name))) {
            const std::string id = firstDigits(p.prefix);
            const std::string name = shownRoot + row.sequencePrefix + (id.empty() ? p.prefix : id);
            LayoutSequence s = sequenceOf(row, root, folder, {}, name, p);
            if (s.problem.empty()) {
                const std::string gap = patternProblem(p);
                if (!gap.empty()) s.problem = "\"" + folder + "\": " + gap;
            }
            found.push_back(std::move(s));
        }
    }
    // A folder that happens to have the row's name ("data") is no layout
    // unless one of its sequences has the truth the row names.
    if (row.knownByTruth) {
        bool any = false;
        for (const LayoutSequence& s : found) any = any || s.pairsWithTruth > 0;
        if (!any) return;
    }
    if (split != Split::all && *row.splitFile) {
        std::vector<int> splitOf;
        std::string missing;
        if (!readSplit(row, root, splitOf, missing)) {
            out.push_back({row.name, root, shownRoot + row.splitFile, {}, 0,
                           "no \"" + missing + "\" to choose the split by", {}});
            return;
        }
        const int wanted = split == Split::training ? 1 : 2;
        std::vector<LayoutSequence> kept;
        for (LayoutSequence& s : found) {
            const long long n = std::atoll(s.name.substr(s.name.rfind('/') + 1).c_str());
            if (n > 0 && size_t(n) < splitOf.size() && splitOf[size_t(n)] == wanted) kept.push_back(std::move(s));
        }
        found = std::move(kept);
    }
    for (LayoutSequence& s : found) out.push_back(std::move(s));
}

void search(const QDir& dir, const std::string& root, int depth, Split split, std::vector<LayoutSequence>& out)
{
    const std::string here = dir.absolutePath().toStdString();
    std::string shown = QDir(QString::fromStdString(root)).relativeFilePath(dir.absolutePath()).toStdString();
    shown = shown == "." ? "" : shown + "/";
    for (const LayoutRow& row : rows)
        if (QFileInfo(dir.filePath(row.frames)).isDir()) findRow(row, here, shown, split, out);
    if (depth == 0) return;
    for (const QFileInfo& sub : dir.entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot | QDir::NoSymLinks, QDir::Name))
        search(QDir(sub.absoluteFilePath()), root, depth - 1, split, out);
}

} // namespace

const std::vector<LayoutRow>& layoutTable() { return rows; }

std::string estimatePattern(const LayoutRow& row)
{
    const std::string flow = row.flow;
    const size_t field = flow.find('{');
    if (field == std::string::npos) return flow.substr(flow.rfind('/') + 1);
    const size_t folder = flow.rfind('/', field);
    return folder == std::string::npos ? flow : flow.substr(folder + 1);
}

std::vector<LayoutSequence> findLayouts(const std::string& root, Split split)
{
    std::vector<LayoutSequence> out;
    search(QDir(QString::fromStdString(root)), QDir(QString::fromStdString(root)).absolutePath().toStdString(),
           searchDepth, split, out);
    return out;
}
