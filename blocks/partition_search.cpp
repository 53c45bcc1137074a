#include "blocks/partition_search.h"

#include "blocks/block_history.h"
#include "blocks/candidate_search.h"
#include "blocks/sub_block_sads.h"
#include "blocks/subpel_refine.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

namespace {

// A part of a macroblock or of one of its 8 x 8s: offset and size in
// pixels, and its index among the macroblock's parts (blocks/sub_block_sads.h)
// or, in an 8 x 8, from its 8 x 8's.
struct PartShapeRow {
    int x, y, width, height;
    PartitionShape shape;
    int part;
};

// A way of dividing: the bits of its type code and its parts in coding order.
struct Division {
    int typeBits;
    int parts;
    std::array<PartShapeRow, 4> part;
};

using S = PartitionShape;
// P-slice mb_type 0..3 (Table 7-13) and sub_mb_type 0..3 (Table 7-17), as ue(v).
const Division macroblockDivisions[] = {
    {ueBits(0), 1, {{{0, 0, 16, 16, S::other, 0}}}},
    {ueBits(1), 2, {{{0, 0, 16, 8, S::upper16x8, 1}, {0, 8, 16, 8, S::lower16x8, 2}}}},
    {ueBits(2), 2, {{{0, 0, 8, 16, S::left8x16, 3}, {8, 0, 8, 16, S::right8x16, 4}}}},
    {ueBits(3), 4, {{{0, 0, 8, 8, S::other, eightByEightPart(0)}, {8, 0, 8, 8, S::other, eightByEightPart(1)},
                     {0, 8, 8, 8, S::other, eightByEightPart(2)}, {8, 8, 8, 8, S::other, eightByEightPart(3)}}}},
};
constexpr int eightByEight = 3; // the division whose parts are divided again
const Division subDivisions[] = {
    {ueBits(0), 1, {{{0, 0, 8, 8, S::other, 0}}}},
    {ueBits(1), 2, {{{0, 0, 8, 4, S::other, 1}, {0, 4, 8, 4, S::other, 2}}}},
    {ueBits(2), 2, {{{0, 0, 4, 8, S::other, 3}, {4, 0, 4, 8, S::other, 4}}}},
    {ueBits(3), 4, {{{0, 0, 4, 4, S::other, 5}, {4, 0, 4, 4, S::other, 6}, {0, 4, 4, 4, S::other, 7},
                     {4, 4, 4, 4, S::other, 8}}}},
};

// The vectors of the parts coded so far, on 4 x 4 cells of the macroblocks'
// area, each cell as its neighbours see it. A border of cells never coded
// (a column left and right, a row above) makes those outside the area
// unavailable without a test.
class CodedCells {
public:
    void reset(int columns, int rows)
    {
        stride_ = columns + 2;
        cells_.assign(size_t(stride_) * size_t(rows + 1), {});
    }
    // c from -1 to columns, r from -1 to rows - 1.
    const PredictorNeighbour& at(int c, int r) const { return cells_[index(c, r)]; }
    // The cells of x, y, width, height (pixels) coded with mv, or not coded.
    void set(int x, int y, int width, int height, QuarterVector mv, bool coded)
    {
        const PredictorNeighbour cell = coded ? codedNeighbour(mv) : PredictorNeighbour{};
        for (int r = y / 4; r < (y + height) / 4; ++r) {
            PredictorNeighbour* row = &cells_[index(x / 4, r)];
            std::fill(row, row + width / 4, cell);
        }
    }

private:
    size_t index(int c, int r) const { return size_t(r + 1) * size_t(stride_) + size_t(c + 1); }
    int stride_ = 2;
    std::vector<PredictorNeighbour> cells_;
};

// A part as searched: where it lies in the frame, its vector and its figures.
// (No initialisers: a division's places are written before they are read.)
struct SearchedPart {
    int x, y, width, height;
    QuarterVector mv;   // refined when the pass refines
    Displacement whole; // the integer search's result
    uint32_t distortion;
    int bits; // its mvd's
};

// A division's searched parts (a macroblock's, or an 8 x 8's) and, for an
// 8 x 8's, its J.
struct DividedParts {
    std::array<SearchedPart, 4> parts; // the first count of them
    int count;
    double cost;
};

class MacroblockSearch {
public:
    MacroblockSearch(const BlockMethod& method, CandidateSearch& search, SubBlockSads& sads, CodedCells& cells,
                     const BlockParams& params, SubpelRefiner* refiner)
        : method_(method), search_(search), sads_(sads), cells_(cells), params_(params), refiner_(refiner),
          lambda_(params.cost.lambda)
    {
    }

    // Chooses the partition of the macroblock at (x, y) and appends its
    // parts to out in coding order, the points of all it cost on the first.
    void search(int x, int y, int column, int row, BlockHistory* history, std::vector<FieldSample>& out)
    {
        points_ = 0;
        emitted_ = 0;
        search_.startBlock(x, y, std::nullopt);
        sads_.startMacroblock(x, y);
        int best = 0;
        double bestCost = 0;
        for (int type = 0; type < int(std::size(macroblockDivisions)); ++type) {
            const Division& division = macroblockDivisions[type];
            cells_.set(x, y, 16, 16, {}, false);
            double cost = lambda_ * division.typeBits;
            if (type == eightByEight) {
                for (int q = 0; q < 4; ++q) {
                    const PartShapeRow& shape = division.part[size_t(q)];
                    cost += searchEightByEight(q, x + shape.x, y + shape.y).cost;
                }
            } else {
                DividedParts& c = whole_[size_t(type)];
                c.count = 0;
                for (int i = 0; i < division.parts; ++i) {
                    const PartShapeRow& shape = division.part[size_t(i)];
                    const SearchedPart& p = searchPart(c.parts[size_t(c.count++)], x + shape.x, y + shape.y,
                                                       shape.width, shape.height, shape.shape, shape.part);
                    cost += lambda_ * p.bits + p.distortion;
                    if (type == 0 && history) // the integer result of the 16 x 16 partition
                        history->record(column, row, p.whole);
                }
            }
            if (type == 0 || cost < bestCost) {
                best = type;
                bestCost = cost;
            }
        }
        if (best == eightByEight) {
            for (int q = 0; q < 4; ++q) code(chosenSub(q));
            int typeBits = macroblockDivisions[eightByEight].typeBits;
            for (int q = 0; q < 4; ++q) {
                emit(chosenSub(q), typeBits + subDivisions[subBest_[size_t(q)]].typeBits, out);
                typeBits = 0;
            }
        } else {
            code(whole_[size_t(best)]);
            emit(whole_[size_t(best)], macroblockDivisions[best].typeBits, out);
        }
    }

private:
    // The sub-partition of least J of the 8 x 8 q at (x, y), left coded.
    const DividedParts& searchEightByEight(int q, int x, int y)
    {
        const int divisions = params_.partitions == 4 ? int(std::size(subDivisions)) : 1;
        const int first = eightByEightPart(q);
        std::array<DividedParts, 2>& trials = sub_[size_t(q)];
        int best = -1; // the trial holding the best so far, the other searched into
        for (int type = 0; type < divisions; ++type) {
            const Division& division = subDivisions[type];
            cells_.set(x, y, 8, 8, {}, false);
            const int t = best == 0 ? 1 : 0;
            DividedParts& c = trials[size_t(t)];
            c.count = 0;
            c.cost = lambda_ * division.typeBits;
            for (int i = 0; i < division.parts; ++i) {
                const PartShapeRow& shape = division.part[size_t(i)];
                const SearchedPart& p = searchPart(c.parts[size_t(c.count++)], x + shape.x, y + shape.y,
                                                   shape.width, shape.height, shape.shape, first + shape.part);
                c.cost += lambda_ * p.bits + p.distortion;
            }
            if (type == 0 || c.cost < trials[size_t(best)].cost) {
                best = t;
                subBest_[size_t(q)] = type;
            }
        }
        subTrial_[size_t(q)] = best;
        code(trials[size_t(best)]);
        return trials[size_t(best)];
    }
    const DividedParts& chosenSub(int q) const { return sub_[size_t(q)][size_t(subTrial_[size_t(q)])]; }

    // The chosen parts' vectors, as the later parts' neighbours see them.
    void code(const DividedParts& chosen)
    {
        for (int i = 0; i < chosen.count; ++i) {
            const SearchedPart& p = chosen.parts[size_t(i)];
            cells_.set(p.x, p.y, p.width, p.height, p.mv, true);
        }
    }

    // The chosen parts as samples; typeBits: the type codes counted on the first.
    void emit(const DividedParts& chosen, int typeBits, std::vector<FieldSample>& out)
    {
        for (int i = 0; i < chosen.count; ++i) {
            const SearchedPart& p = chosen.parts[size_t(i)];
            FieldSample s;
            s.x = p.x;
            s.y = p.y;
            s.mx = p.x + (p.mv.x >> 2);
            s.my = p.y + (p.mv.y >> 2);
            s.fracX = int8_t(p.mv.x & 3);
            s.fracY = int8_t(p.mv.y & 3);
            s.drawn = true;
            s.points = 0;
            s.cost = p.distortion;
            s.bits = int16_t(p.bits);
            s.partitionBits = int8_t(i == 0 ? typeBits : 0);
            s.cell = {p.x, p.y, p.width, p.height};
            if (emitted_++ == 0) s.points = points_;
            out.push_back(s);
        }
    }

    // One part (its index among the macroblock's) searched into p and left coded.
    const SearchedPart& searchPart(SearchedPart& p, int x, int y, int width, int height, PartitionShape shape,
                                   int part)
    {
        const int c = x / 4, r = y / 4;
        const PredictorNeighbours n{cells_.at(c - 1, r), cells_.at(c, r - 1), cells_.at(c + width / 4, r - 1),
                                    cells_.at(c - 1, r - 1)};
        const QuarterVector predictor = predictVector(n, shape);
        std::optional<Displacement> left;
        if (n.a.available) left = Displacement{n.a.mv.x >> 2, n.a.mv.y >> 2};
        search_.startPart(part, left);
        search_.setPredictor(predictor);
        const BlockMatch match = method_.searchBlock(search_);
        int points = search_.points();
        QuarterMatch q{4 * match.d.dx, 4 * match.d.dy, match.cost, search_.distortion(match)};
        if (refiner_) {
            refiner_->setPartSize(width, height);
            q = refiner_->refine(x, y, q, predictor, points);
        }
        points_ += points;
        p = {x, y, width, height, {q.qx, q.qy}, match.d, q.distortion, 0};
        p.bits = mvdBits(p.mv, predictor);
        cells_.set(x, y, width, height, p.mv, true);
        return p;
    }

    const BlockMethod& method_;
    CandidateSearch& search_;
    SubBlockSads& sads_;
    CodedCells& cells_;
    const BlockParams& params_;
    SubpelRefiner* refiner_;
    const double lambda_;
    int points_ = 0;
    int emitted_ = 0; // samples appended for the macroblock
    std::array<DividedParts, 3> whole_;                // divisions 16 x 16, 16 x 8, 8 x 16
    std::array<std::array<DividedParts, 2>, 4> sub_;   // each 8 x 8's best and trial
    std::array<int, 4> subTrial_ = {}, subBest_ = {}; // where each 8 x 8's best is, and its type
};

} // namespace

void searchPartitionedPass(const BlockMethod& method, CandidateSearch& search, const LumaView& reference,
                           const LumaView& current, const BlockParams& params, SadPath path,
                           BlockHistory* history, SubpelRefiner* refiner, VectorField& out)
{
    const int columns = current.width / 16, rows = current.height / 16;
    SubBlockSads sads;
    sads.startPass(reference, current, params.range, path);
    search.setSubBlockSads(&sads);
    CodedCells cells;
    cells.reset(4 * columns, 4 * rows);
    MacroblockSearch macroblocks(method, search, sads, cells, params, refiner);
    out.macroblocks = columns * rows;
    for (int by = 0; by < rows; ++by)
        for (int bx = 0; bx < columns; ++bx) macroblocks.search(16 * bx, 16 * by, bx, by, history, out.samples);
    search.setSubBlockSads(nullptr);
}
