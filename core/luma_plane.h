// Luma planes: one byte a pixel, row-major, at the picture's own size.
// Y = (299 R + 587 G + 114 B + 500) / 1000 in integers (BT.601 weights, full
// range), so a grey pixel keeps its value and white stays 255.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <utility>

inline uint8_t lumaOf(uint32_t r, uint32_t g, uint32_t b)
{
    return uint8_t((299 * r + 587 * g + 114 * b + 500) / 1000);
}

// A read-only window onto luma bytes: pixel (x, y) is pixels[y * stride + x].
struct LumaView {
    const uint8_t* pixels = nullptr;
    int width = 0;
    int height = 0;
    ptrdiff_t stride = 0;
    uint8_t at(int x, int y) const { return pixels[ptrdiff_t(y) * stride + x]; }
    const uint8_t* row(int y) const { return pixels + ptrdiff_t(y) * stride; }
};

// The bytes of a plane, as a vector of them except that resize leaves the
// bytes unspecified: whoever makes a plane writes every byte next, and
// zeroing a 1080p frame first cost a few percent of a run. A size no larger
// than the largest so far keeps the memory. (A vector with an allocator
// that skips the zeroing still runs an empty loop over every byte in the
// sanitizer builds, a sixth of the fuzzer's time.)
class PlaneBytes {
public:
    PlaneBytes() = default;
    PlaneBytes(const PlaneBytes& other) { *this = other; }
    PlaneBytes(PlaneBytes&& other) noexcept { *this = std::move(other); }
    PlaneBytes& operator=(const PlaneBytes& other)
    {
        if (this != &other) {
            resize(other.size_);
            if (size_) std::memcpy(bytes_.get(), other.bytes_.get(), size_);
        }
        return *this;
    }
    PlaneBytes& operator=(PlaneBytes&& other) noexcept
    {
        bytes_ = std::move(other.bytes_);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        return *this;
    }

    void resize(size_t n)
    {
        if (n > capacity_) {
            bytes_.reset(new uint8_t[n]);
            capacity_ = n;
        }
        size_ = n;
    }
    size_t size() const { return size_; }
    bool empty() const { return size_ == 0; }
    uint8_t* data() { return bytes_.get(); }
    const uint8_t* data() const { return bytes_.get(); }
    uint8_t* begin() { return data(); }
    uint8_t* end() { return data() + size_; }
    const uint8_t* begin() const { return data(); }
    const uint8_t* end() const { return data() + size_; }
    uint8_t& operator[](size_t i) { return bytes_[i]; }
    uint8_t operator[](size_t i) const { return bytes_[i]; }
    friend bool operator==(const PlaneBytes& a, const PlaneBytes& b)
    {
        return a.size_ == b.size_ && (a.size_ == 0 || std::memcmp(a.data(), b.data(), a.size_) == 0);
    }

private:
    std::unique_ptr<uint8_t[]> bytes_;
    size_t size_ = 0, capacity_ = 0;
};

struct LumaPlane {
    int width = 0;
    int height = 0;
    PlaneBytes pixels; // width * height, stride == width

    // The plane at w x h, its bytes unspecified (the caller writes them);
    // the memory of a plane as large or larger is reused.
    void resize(int w, int h)
    {
        width = w;
        height = h;
        pixels.resize(size_t(w) * size_t(h));
    }
    uint8_t& at(int x, int y) { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    uint8_t at(int x, int y) const { return pixels[size_t(y) * size_t(width) + size_t(x)]; }
    LumaView view() const { return {pixels.data(), width, height, width}; }
};
