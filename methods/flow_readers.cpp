/*
 * Finds the reader of a flow file in one constant table, by format or by the path's ending, and
 * runs it.
 */
#include "methods/flow_readers.h"

#include "core/kitti_flow.h"
#include "flo5/spring_flow.h"

#include <QString>

namespace {

// clang-format off
const FlowFormatRow rows[] = {
    // format               extension what                       reader
    {TruthFormat::flo,      ".flo",   "Middlebury .flo",         readFlowFile},
    {TruthFormat::kittiPng, ".png",   "KITTI 16-bit PNG",        readKittiFlow},
    {TruthFormat::flo5,     ".flo5",  "Spring .flo5 (HDF5)",     readSpringFlow},
};
// clang-format on

} // namespace

std::span<const FlowFormatRow> flowFormats() { return rows; }

const FlowFormatRow* flowFormatRow(TruthFormat format)
{
    for (const FlowFormatRow& r : rows)
        if (r.format == format) return &r;
    return nullptr;
}

const FlowFormatRow* flowFormatOfPath(const std::string& path)
{
    const QString name = QString::fromStdString(path);
    // The whole ending is compared, dot included, so "a.FLO5" passes over the .flo row and matches
    // .flo5.
    for (const FlowFormatRow& r : rows)
        if (name.endsWith(QLatin1String(r.extension), Qt::CaseInsensitive)) return &r;
    return nullptr;
}

FlowTruth readFlowAs(TruthFormat format, const std::string& path, int width, int height, FlowTruth spare)
{
    // The format must have a row, since the looked-up pointer is dereferenced at once.
    return flowFormatRow(format)->read(path, width, height, std::move(spare));
}
