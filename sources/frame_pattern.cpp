#include "sources/frame_pattern.h"

#include <QDir>

#include <algorithm>
#include <map>

namespace {

// The extensions of the pictures a folder's frames may be: the formats Qt
// reads with the plugins the setup installs.
constexpr const char* pictureExtensions[] = {"png", "jpg", "jpeg", "ppm", "pgm", "pbm", "pnm",
                                             "bmp", "tif", "tiff", "webp", "tga"};

// Masks beside a frame's truth ("I (0).occ.png") are not frames.
constexpr const char* notFrameEndings[] = {".occ.png", ".invalid.png"};

bool isPictureFile(const QString& name)
{
    const QString ext = name.section('.', -1).toLower();
    if (name.count('.') == 0) return false;
    for (const char* e : pictureExtensions)
        if (ext == e) return true;
    return false;
}

bool isMask(const QString& name)
{
    for (const char* ending : notFrameEndings)
        if (name.endsWith(ending, Qt::CaseInsensitive)) return true;
    return false;
}

} // namespace

bool isPictureName(const QString& name) { return isPictureFile(name); }

std::vector<FramePattern> framePatterns(const QStringList& names)
{
    std::map<std::pair<std::string, std::string>, std::vector<std::pair<long long, std::string>>> byPattern;
    for (const QString& name : names) {
        if (!isPictureFile(name) || isMask(name)) continue;
        const std::string n = name.toStdString();
        const size_t dot = n.rfind('.');
        size_t end = dot;
        while (end > 0 && !std::isdigit(static_cast<unsigned char>(n[end - 1]))) --end;
        if (end == 0) continue; // no digits
        size_t start = end;
        while (start > 0 && std::isdigit(static_cast<unsigned char>(n[start - 1]))) --start;
        const std::string digits = n.substr(start, end - start);
        if (digits.size() > 18) continue; // no frame number
        byPattern[{n.substr(0, start), n.substr(end)}].push_back({std::stoll(digits), n});
    }
    std::vector<FramePattern> patterns;
    for (auto& [key, frames] : byPattern) {
        std::sort(frames.begin(), frames.end());
        FramePattern p{key.first, key.second, {}, {}};
        for (const auto& [number, name] : frames) {
            p.numbers.push_back(number);
            p.files.push_back(name);
        }
        patterns.push_back(std::move(p));
    }
    return patterns;
}

std::string patternProblem(const FramePattern& p)
{
    for (size_t i = 1; i < p.numbers.size(); ++i) {
        if (p.numbers[i] == p.numbers[i - 1])
            return "\"" + p.files[i - 1] + "\" and \"" + p.files[i] + "\" both number " + std::to_string(p.numbers[i]);
        if (p.numbers[i] != p.numbers[i - 1] + 1)
            return "frame number " + std::to_string(p.numbers[i - 1] + 1) + " of \"" + p.shown() +
                   "\" is missing (after \"" + p.files[i - 1] + "\")";
    }
    return {};
}

FramePattern folderFrames(const std::string& folder, std::string& problem)
{
    const QDir dir(QString::fromStdString(folder));
    const std::vector<FramePattern> patterns = framePatterns(dir.entryList(QDir::Files, QDir::Name));
    if (patterns.empty()) {
        problem = "no numbered frames in \"" + folder + "\"";
        return {};
    }
    if (patterns.size() > 1) {
        problem = "frames of two patterns in \"" + folder + "\": \"" + patterns[0].shown() + "\" and \"" +
                  patterns[1].shown() + "\"";
        return {};
    }
    problem = patternProblem(patterns[0]);
    if (!problem.empty()) {
        problem = "\"" + folder + "\": " + problem;
        return {};
    }
    return patterns[0];
}

bool holdsPictures(const std::string& folder, bool besidesOwnFrames)
{
    const QDir dir(QString::fromStdString(folder));
    // Any entry, folders and pipes too: "I (0).bmp" that is not a file is refused by name.
    const std::vector<FramePattern> patterns = framePatterns(dir.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot, QDir::Name));
    if (besidesOwnFrames)
        for (const FramePattern& p : patterns)
            if (p.prefix == "I (" && p.suffix == ").bmp") return false;
    return !patterns.empty();
}
