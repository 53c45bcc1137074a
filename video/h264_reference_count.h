// How many reference frames an H.264 stream keeps (its sequence parameter
// set's max_num_ref_frames), read from the stream's extradata: an avcC
// record (MP4, Matroska) or Annex B NAL units (raw .h264, MPEG-TS).
//
// FFmpeg's decoder knows the count but, decoding on frame threads, does not
// hand it back in the caller's context, so the first SPS is read here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

// The count of the first SPS of extradata; none when it holds no SPS that
// reads to that field.
std::optional<int> h264ReferenceFrames(const uint8_t* extradata, size_t size);
