// Known motion as the Spring benchmark stores it (.flo5): an HDF5 file whose
// dataset "flow" holds (2 height) x (2 width) x 2 floats, u and v of every
// pixel at twice the frame's resolution in each direction, in pixels of the
// frame (not of the finer grid); NaN, or |u| or |v| above 1e9, is unknown.
// The only layer that links HDF5 (Debian's libhdf5-dev, through its C API).
#pragma once

#include "core/flow_truth.h"

#include <string>

// Reads path for a width x height frame: the truth keeps the four values of
// every pixel in fine and the first of them, (2x, 2y), in uv. Raises
// EFOpenError when it cannot be opened and EInvalidGraphic naming the file,
// in one line, when it is no HDF5 file, has no dataset "flow", or that
// dataset is not 2 height x 2 width x 2 numbers (rank, size, type), or is
// cut short, or when HDF5 fails on it (it reads in a child process, so that
// a library crash on a hostile file is this message); nothing of HDF5 is
// printed. The values go into spare's memory when it has room.
FlowTruth readSpringFlow(const std::string& path, int width, int height, FlowTruth spare = {});

// Writes truth.fine (2 width x 2 height pairs) as a .flo5 of float32, for the
// tests and the bench; false when it cannot be written.
bool writeSpringFlow(const std::string& path, const FlowTruth& truth);
