// Known motion as KITTI stores it (flow_occ/, flow_noc/, and HD1K): a 16-bit
// RGB PNG, u = (R - 2^15) / 64, v = (G - 2^15) / 64 in pixels, valid where
// B != 0. Qt keeps all 16 bits of such a PNG (Format_RGBX64).
#pragma once

#include "core/flow_truth.h"

#include <QByteArray>

#include <cstdint>
#include <string>
#include <vector>

// Reads path: invalid pixels are unknown (1e10). Raises EFOpenError when it
// cannot be opened and EInvalidGraphic naming the file when it is no 16-bit
// RGB PNG or not width x height. The values go into spare's memory.
FlowTruth readKittiFlow(const std::string& path, int width, int height, FlowTruth spare = {});

// The same from the file's bytes (the fuzzer's way in); name is what the
// messages call it.
FlowTruth decodeKittiFlow(const QByteArray& bytes, const std::string& name, int width, int height,
                          FlowTruth spare = {});

// Occluded pixels of the pair: known in all (flow_occ) but not in
// nonOccluded (flow_noc, read from its file). Nonzero: occluded.
std::vector<uint8_t> kittiOcclusion(const FlowTruth& all, const std::string& nonOccludedPath);
