/*
 * Reads a NAME=DIR argument, keeps the accepted ones next to the method rows made from them, and
 * finds the flow file that holds a given pair's estimate. Estimates and rows share their index,
 * which is how a row leads back to its folder. The file search tries candidate names in order,
 * each with every known extension.
 */
#include "runner/estimates.h"

#include "methods/flow_readers.h"

#include <QFileInfo>

#include <algorithm>
#include <cctype>

namespace {

// The cast matters: isalnum is undefined for a negative char, which a byte of a UTF-8 letter can
// be.
bool nameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '.' || c == '_' || c == '-'; }

bool isFile(const std::string& path) { return QFileInfo(QString::fromStdString(path)).isFile(); }

// name as it stands, then with every other format's extension.
std::vector<std::string> variants(const std::string& name)
{
    std::vector<std::string> out = {name};
    const size_t slash = name.rfind('/');
    const size_t dot = name.rfind('.');
    // A dot before the last slash belongs to a folder: "v1.2/frame" is kept whole, while
    // "v1/frame.flo" gives "v1/frame".
    const std::string stem = dot == std::string::npos || (slash != std::string::npos && dot < slash) ? name : name.substr(0, dot);
    for (const FlowFormatRow& f : flowFormats()) {
        const std::string other = stem + f.extension;
        if (other != name) out.push_back(other);
    }
    return out;
}

} // namespace

std::optional<Estimate> parseEstimate(const std::string& text, std::string& error)
{
    // Splits at the first '=', so "a=b=c" gives NAME "a" and DIR "b=c".
    const size_t equals = text.find('=');
    auto fail = [&](const std::string& why) -> std::optional<Estimate> {
        error = "--estimate '" + text + "': " + why;
        return std::nullopt;
    };
    if (equals == std::string::npos) return fail("needs NAME=DIR");
    Estimate e{text.substr(0, equals), text.substr(equals + 1)};
    if (e.name.empty()) return fail("needs a NAME before '='");
    if (e.dir.empty()) return fail("needs a folder after '='");
    if (e.name[0] == '-' || e.name[0] == '.' || !std::ranges::all_of(e.name, nameCharacter))
        return fail("NAME takes letters, digits, '.', '_' and '-' (not first)");
    if (!QFileInfo(QString::fromStdString(e.dir)).isDir()) return fail("no folder \"" + e.dir + "\"");
    return e;
}

ImportedMethods::ImportedMethods(std::vector<Estimate> estimates) : estimates_(std::move(estimates))
{
    // Takes the name from the member, not the moved-from parameter. The rows point into these
    // strings, so estimates_ must not change afterwards.
    for (const Estimate& e : estimates_) rows_.push_back(importedMethodRow(e.name.c_str()));
}

const MethodRow* ImportedMethods::row(std::string_view key) const
{
    for (const MethodRow& r : rows_)
        if (key == r.key) return &r;
    return nullptr;
}

const Estimate* ImportedMethods::estimateOf(const MethodRow& row) const
{
    // Compares addresses, not keys: a copy of a row finds nothing, so callers must pass the one
    // row() returned.
    for (size_t i = 0; i < rows_.size(); ++i)
        if (&rows_[i] == &row) return &estimates_[i];
    return nullptr;
}

std::string estimateFile(const Estimate& e, const std::string& sequence,
                         const std::vector<std::vector<std::string>>& layoutNames, int k, const TruthFiles& truth)
{
    std::vector<std::string> names;
    if (!layoutNames.empty()) {
        // A pair outside the layout's list leaves names empty, and the result is then an empty
        // string.
        if (k >= 0 && size_t(k) < layoutNames.size()) names = layoutNames[size_t(k)];
    } else {
        const std::string folder = sequence.empty() ? "" : sequence + "/";
        names.push_back(folder + e.name + "-" + std::to_string(k) + ".flo");
        if (!truth.flow.empty())
            names.push_back(folder + QFileInfo(QString::fromStdString(truth.flow)).fileName().toStdString());
    }
    // Every extension of the first name is tried before the second name, so "m-3.png" wins over a
    // file named like the truth.
    for (const std::string& name : names)
        for (const std::string& v : variants(name))
            if (isFile(e.dir + "/" + v)) return e.dir + "/" + v;
    return names.empty() ? std::string() : e.dir + "/" + names.front();
}
