// An imported method: another method's results, read from a file per pair
// (runner: --estimate NAME=DIR). Its pass searches nothing: it reads the
// pair's estimate, a flow file of any format of methods/flow_readers.h picked
// by its extension, and leaves the dense field of methods/dense_field.h,
// one sample per pixel with a known estimate (q = p + (u, v), p in frame T,
// q in T + 1); pixels the file marks unknown have no sample. No search
// points, no cost.
#pragma once

#include "core/exceptions.h"
#include "methods/method_pass.h"

// A pair whose estimate file is missing or cannot be read: the message
// names the file. The pair is left out of the method's means; the run goes on.
class EEstimateUnreadable : public Exception {
public:
    using Exception::Exception;
};

// Reads in.estimateFile into the store's field; raises EEstimateUnreadable
// (the field then empty) when it is missing, of no known format or unreadable.
void importedFieldPass(WorkStore& w, const PassInput& in);
