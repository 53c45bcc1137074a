#include "video/h264_reference_count.h"

#include <vector>

namespace {

// The bits of an SPS's payload (emulation prevention removed), read by the
// syntax's descriptors; reading past the end sets failed.
class BitReader {
public:
    explicit BitReader(std::vector<uint8_t> bytes) : bytes_(std::move(bytes)) {}
    bool failed() const { return failed_; }

    uint32_t bit()
    {
        if (position_ >= bytes_.size() * 8) {
            failed_ = true;
            return 0;
        }
        const uint32_t b = (bytes_[position_ / 8] >> (7 - position_ % 8)) & 1u;
        ++position_;
        return b;
    }
    uint32_t bits(int n)
    {
        uint32_t v = 0;
        for (int i = 0; i < n; ++i) v = (v << 1) | bit();
        return v;
    }
    // ue(v): no value this program reads needs more than 31 bits.
    uint32_t ue()
    {
        int zeros = 0;
        while (!failed_ && bit() == 0)
            if (++zeros > 31) failed_ = true;
        if (failed_) return 0;
        return (1u << zeros) - 1 + bits(zeros);
    }
    int32_t se()
    {
        const uint32_t k = ue();
        return k & 1 ? int32_t((k + 1) / 2) : -int32_t(k / 2);
    }

private:
    std::vector<uint8_t> bytes_;
    size_t position_ = 0;
    bool failed_ = false;
};

// The NAL unit's payload after its header byte, without the emulation
// prevention bytes (00 00 03 -> 00 00).
std::vector<uint8_t> payload(const uint8_t* nal, size_t size)
{
    std::vector<uint8_t> out;
    out.reserve(size);
    int zeros = 0;
    for (size_t i = 1; i < size; ++i) {
        if (zeros >= 2 && nal[i] == 3) {
            zeros = 0;
            continue;
        }
        zeros = nal[i] == 0 ? zeros + 1 : 0;
        out.push_back(nal[i]);
    }
    return out;
}

void skipScalingList(BitReader& r, int size)
{
    int last = 8, next = 8;
    for (int j = 0; j < size && !r.failed(); ++j) {
        if (next != 0) next = (last + r.se() + 256) % 256;
        last = next == 0 ? last : next;
    }
}

bool hasChromaFormat(uint32_t profile)
{
    for (uint32_t p : {100u, 110u, 122u, 244u, 44u, 83u, 86u, 118u, 128u, 138u, 139u, 134u, 135u})
        if (profile == p) return true;
    return false;
}

// max_num_ref_frames of the SPS NAL unit nal (header byte included).
std::optional<int> referenceFrames(const uint8_t* nal, size_t size)
{
    if (size < 2 || (nal[0] & 0x1f) != 7) return std::nullopt;
    BitReader r(payload(nal, size));
    const uint32_t profile = r.bits(8);
    r.bits(16); // constraint flags, level
    r.ue();     // seq_parameter_set_id
    if (hasChromaFormat(profile)) {
        const uint32_t chroma = r.ue();
        if (chroma == 3) r.bit(); // separate_colour_plane_flag
        r.ue();                   // bit depths
        r.ue();
        r.bit(); // qpprime_y_zero_transform_bypass_flag
        if (r.bit())
            for (int i = 0; i < (chroma != 3 ? 8 : 12) && !r.failed(); ++i)
                if (r.bit()) skipScalingList(r, i < 6 ? 16 : 64);
    }
    r.ue(); // log2_max_frame_num_minus4
    const uint32_t pocType = r.ue();
    if (pocType == 0) {
        r.ue();
    } else if (pocType == 1) {
        r.bit();
        r.se();
        r.se();
        const uint32_t cycle = r.ue();
        if (cycle > 255) return std::nullopt;
        for (uint32_t i = 0; i < cycle && !r.failed(); ++i) r.se();
    }
    const uint32_t refs = r.ue();
    if (r.failed() || refs > 16) return std::nullopt;
    return int(refs);
}

} // namespace

std::optional<int> h264ReferenceFrames(const uint8_t* data, size_t size)
{
    if (!data || size < 4) return std::nullopt;
    if (data[0] == 1) {
        // avcC: version, profile, compatibility, level, length size, then
        // the count of SPS and each as a 16-bit length and its bytes.
        if (size < 8 || (data[5] & 0x1f) == 0) return std::nullopt;
        const size_t length = size_t(data[6]) << 8 | data[7];
        if (8 + length > size) return std::nullopt;
        return referenceFrames(data + 8, length);
    }
    // Annex B: NAL units after 00 00 01 start codes.
    for (size_t i = 0; i + 3 < size; ++i) {
        if (data[i] != 0 || data[i + 1] != 0 || data[i + 2] != 1) continue;
        const size_t start = i + 3;
        size_t end = start;
        while (end + 2 < size && !(data[end] == 0 && data[end + 1] == 0 && (data[end + 2] == 1 || data[end + 2] == 0)))
            ++end;
        if (end + 2 >= size) end = size;
        if ((data[start] & 0x1f) == 7) return referenceFrames(data + start, end - start);
        i = end - 1;
    }
    return std::nullopt;
}
