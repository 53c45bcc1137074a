#include "methods/imported_field.h"

#include "methods/flow_readers.h"
#include "methods/dense_field.h"
#include "store/method_work.h"
#include "store/work_store.h"

#include <QFileInfo>

namespace {

// The last pair's flow, its memory read into by the next (a fresh buffer a
// pass costs more than reading the file).
struct ImportedWork : MethodWork {
    FlowTruth flow;
};

} // namespace

void importedFieldPass(WorkStore& w, const PassInput& in)
{
    VectorField& field = w.field;
    beginFlowField(field, in); // none, unless the file is read
    const std::string& path = in.estimateFile;
    if (path.empty() || !QFileInfo(QString::fromStdString(path)).isFile())
        throw EEstimateUnreadable("no estimate \"" + path + "\"");
    const FlowFormatRow* format = flowFormatOfPath(path);
    if (!format) {
        std::string known;
        for (const FlowFormatRow& r : flowFormats()) known += std::string(known.empty() ? "" : ", ") + r.extension;
        throw EEstimateUnreadable("\"" + path + "\" is no flow file of a known kind (" + known + ")");
    }
    FlowTruth& flow = workOf<ImportedWork>(w.methodWork).flow;
    try {
        flow = format->read(path, in.lumaT.width, in.lumaT.height, std::move(flow));
    } catch (const Exception& e) {
        throw EEstimateUnreadable(e.Message());
    }
    beginDenseField(field, in);
    double u = 0, v = 0;
    for (int y = 0; y < flow.height; ++y)
        for (int x = 0; x < flow.width; ++x)
            if (flow.at(x, y, u, v))
                setDenseMotion(field, x, y, u, v);
            else
                setDenseUnknown(field, x, y);
}
