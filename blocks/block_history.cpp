#include "blocks/block_history.h"

#include <algorithm>

void BlockHistory::clear() { columns_ = rows_ = 0; }

void BlockHistory::reserve(size_t blocks)
{
    for (std::vector<Displacement>* pass : {&current_, &previous_, &beforePrevious_}) pass->reserve(blocks);
}

void BlockHistory::startPass(int columns, int rows)
{
    if (columns != columns_ || rows != rows_) {
        columns_ = columns;
        rows_ = rows;
        const size_t n = size_t(columns) * size_t(rows);
        for (std::vector<Displacement>* pass : {&current_, &previous_, &beforePrevious_}) pass->assign(n, {});
        return;
    }
    // The vectors' memory moves with them: nothing is copied or allocated.
    std::swap(beforePrevious_, previous_);
    std::swap(previous_, current_);
}
