// The folder layouts of the optical-flow benchmarks as they are downloaded
// (Middlebury, MPI-Sintel, KITTI 2012 and 2015, HD1K, FlyingChairs, Spring): a table
// of where each keeps its frames and the truth of each pair. A new layout
// is a row, and, for a new kind of truth file, a reader in core/.
#pragma once

#include "core/truth_files.h"
#include "sources/picture_list_source.h"

#include <string>
#include <vector>

enum class Grouping {
    folderPerSequence,  // every subfolder of frames is a sequence (a scene)
    patternPerSequence, // every name pattern in frames is a sequence (a pair)
};

// Paths relative to the layout's root; in the truth's paths {scene} is the
// scene's folder, {stem} the first frame's name without its extension,
// {digits} its number as written and {id} the first run of digits in it.
// An empty flow: the layout has no truth.
struct LayoutRow {
    const char* name;   // "MPI-Sintel"
    const char* frames; // "training/clean"
    Grouping grouping;
    const char* sequencePrefix; // "clean/": how its sequences are named
    const char* flow;
    TruthFormat format;
    const char* occluded, *invalid, *nonOccludedFlow;
    // The frames' folder has a name too common to mark the layout ("data"):
    // it is one only where some pair has its truth. Elsewhere a layout
    // without its truth is listed, each sequence with the file it lacks.
    bool knownByTruth = false;
    // The file that puts each pair in the training (1) or validation (2)
    // split, a line per pair in the order of their numbers, at the layout's
    // root or beside it; none: no split.
    const char* splitFile = "";
    // The subfolder of each scene that holds its frames (Spring's
    // "frame_left"); empty: the scene's folder. A scene without it is not
    // one of the layout's.
    const char* sceneFrames = "";
};

enum class Split { all, training, validation };

const std::vector<LayoutRow>& layoutTable();

// A sequence of a layout: its pictures and truth, trimmed to the pairs
// with truth; or why it is left out. A sequence of a layout without truth
// has no frames and no problem: it is listed, not evaluated.
struct LayoutSequence {
    std::string layout;  // the row's name
    std::string root;    // the layout's root folder
    std::string name;    // "clean/alley_1"
    PictureList pictures; // frames and truth
    int pairsWithTruth = 0;
    std::string problem; // a one-line message naming the file; empty when it runs
    // Per pair (as pictures.truth), where another method's estimate of it
    // lies relative to that method's folder (runner: --estimate), in the
    // order looked for: the truth's path below its truth folder (the row's
    // flow pattern from its first folder holding a field: Sintel's
    // "alley_1/frame_0001.flo", KITTI's "000000_10.png"), led by the
    // sequence's prefix where the row has one ("clean/alley_1/...").
    std::vector<std::vector<std::string>> estimateNames;
};

// The row's flow pattern below its truth folder: from its first path part
// that holds a field ({scene}, {stem}, ...) on. Empty without truth.
std::string estimatePattern(const LayoutRow& row);

// Every layout found at root or in a folder below it (a few levels down),
// each sequence in name order, the layouts by root then row.
// With a split, the sequences of a layout with a split file are those of
// that split (a layout without one has no split: all of them); a layout
// whose split file is missing gives one sequence saying so.
std::vector<LayoutSequence> findLayouts(const std::string& root, Split split = Split::all);
