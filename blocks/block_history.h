// What a run's block searches found so far, per block in raster order: the
// integer vectors of this pass (the blocks searched), of the previous pass and
// of the pass before it. The predictive searches (EPZS, UMH) start from them.
// A run keeps one across its passes; a pass after the first of the same size
// allocates nothing.
#pragma once

#include "blocks/block_search.h"

#include <vector>

class BlockHistory {
public:
    // A new run: no passes before the next. Keeps the memory.
    void clear();
    // Room for passes of up to blocks blocks, so that none allocates.
    void reserve(size_t blocks);
    // Before a pass over columns x rows blocks: every pass moves back one
    // place. Passes that have not been made, or made over another layout,
    // count as all zero vectors.
    void startPass(int columns, int rows);
    // The integer result of the block at (column, row) of this pass.
    void record(int column, int row, Displacement d) { current_[index(column, row)] = d; }

    int columns() const { return columns_; }
    int rows() const { return rows_; }
    // passesBack 0: this pass (blocks already searched), 1: the previous
    // pass, 2: the one before.
    Displacement at(int passesBack, int column, int row) const
    {
        const std::vector<Displacement>& pass = passesBack == 0 ? current_ : passesBack == 1 ? previous_ : beforePrevious_;
        return pass[index(column, row)];
    }

private:
    size_t index(int column, int row) const { return size_t(row) * size_t(columns_) + size_t(column); }

    int columns_ = 0, rows_ = 0;
    std::vector<Displacement> current_, previous_, beforePrevious_;
};
