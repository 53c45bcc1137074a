// --estimate NAME=DIR: another method's results, a flow file per pair,
// imported as a method named NAME (engine: importedMethodRow) and scored as
// every method is.
//
// Where the estimate of pair k lies (the first file found; DIR/NAME-K.flo
// names what the first candidate is, the others its variants):
//   a benchmark layout's sequence: DIR/<its truth's path below the truth
//     folder> (sources/dataset_layouts.h: Sintel DIR/alley_1/frame_0001.flo,
//     or DIR/clean/alley_1/frame_0001.flo first; KITTI DIR/000000_10.png);
//   any other input: DIR/NAME-K.flo, DIR/SEQ/NAME-K.flo with several
//     sequences (as --flo writes a method's fields), else the name of the
//     pair's truth file there (DIR/[SEQ/]I (K).flo, DIR/[SEQ/]frame_0001.flo);
// each name as it stands, then with the extension of every other format of
// methods/flow_readers.h (.flo, .png, ...) in the table's order.
#pragma once

#include "core/truth_files.h"
#include "engine/method_registry.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

struct Estimate {
    std::string name; // the method's key and caption
    std::string dir;  // its folder, absolute once the runner starts
};

// "NAME=DIR", checked: NAME letters, digits, '.', '_' or '-' (not first),
// DIR an existing folder. None, with error set to a one-line message,
// otherwise. (That NAME is no name --method takes, the options check.)
std::optional<Estimate> parseEstimate(const std::string& text, std::string& error);

// The imported methods of a command line and their rows (whose names point
// into the estimates kept here: the object is shared, never copied).
class ImportedMethods {
public:
    explicit ImportedMethods(std::vector<Estimate> estimates);
    ImportedMethods(const ImportedMethods&) = delete;
    ImportedMethods& operator=(const ImportedMethods&) = delete;
    const std::vector<Estimate>& estimates() const { return estimates_; }
    const MethodRow* row(std::string_view key) const;
    const Estimate* estimateOf(const MethodRow& row) const;

private:
    std::vector<Estimate> estimates_;
    std::vector<MethodRow> rows_;
};

// The file of the estimate of pair k (see the top of this file); when none
// is found, the first name looked for. sequence: the run's sequence with
// several, else empty; layoutNames: a benchmark sequence's names per pair
// (LayoutSequence::estimateNames), else empty.
std::string estimateFile(const Estimate& estimate, const std::string& sequence,
                         const std::vector<std::vector<std::string>>& layoutNames, int k, const TruthFiles& truth);
