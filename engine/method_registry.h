// Every method the program knows, one row each. The window, the runner, the
// bench, the fuzzer and the tests find methods only here: the four pixel
// methods are rows of their own, and every block search of blocks/ is a row
// made from the block library's table, so a new search is its file and its
// row there.
#pragma once

#include "blocks/block_search.h"
#include "core/method_family.h"
#include "core/sample_grid.h"
#include "core/vector_drawing.h"
#include "methods/method_pass.h"

#include <span>
#include <string_view>

// Which frames a pass reads: both (k and k + 1), or, after the first pass of
// a run, only frame k + 1, which replaces frame k - 1 (the window shows it in
// the control that showed frame k - 1).
enum class FrameLoading { pair, alternating };

struct MethodRow {
    const char* key;         // the runner's name
    const char* caption;     // how tables, reports and the runner's lines name it
    const char* menuCaption; // the window's menu item
    MethodFamily family; // core/method_family.h
    // The points visited, for the pixel methods (none for the block methods,
    // which visit every whole block of the frame at its own size); the cell a
    // sample stands for is in the method's own file.
    const SampleGrid* grid;
    // The block search, for the block methods.
    const BlockMethod* blockMethod;
    // One of the eight classic macroblock searches (runner: --method
    // classic; every block search is in --method blocks).
    bool classic;
    // Search frequency, distance per frame and their run averages: the
    // command clears them, the summary shows the averages.
    bool keepsStatistics;
    // center / noncenter: the command clears them, the summary shows them.
    bool keepsCounts;
    FrameLoading loading;
    VectorDrawing drawing;
    // Searches frames k and k + 1 into the run's field; may raise an
    // Exception saying why the frames cannot be searched.
    PassFunction pass;

    // Block searches, dense flow and the codec read only luma; the pixel methods read the pictures.
    bool readsPictures() const { return family == MethodFamily::pixel; }
};

std::span<const MethodRow> methodRegistry();
const MethodRow* findMethodRow(std::string_view key);

// The row of an imported method (family imported: another method's results
// read from a file per pair, methods/imported_field.h), named name both as
// its key and its caption; name must outlive the row. Its runs take the
// file of each pair from RunOptions::estimateFile.
MethodRow importedMethodRow(const char* name);
