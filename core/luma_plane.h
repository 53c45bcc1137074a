// Luma planes: one byte a pixel, row-major, at the picture's own size.
// Y = (299 R + 587 G + 114 B + 500) / 1000 in integers (BT.601 weights, full
// range), so a grey pixel keeps its value and white stays 255.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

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

// An allocator that leaves the elements a vector grows by uninitialised
// (default-, not value-initialised): whoever makes a plane writes every byte
// next, and zeroing a 1080p frame first cost a few percent of a run.
template <class T>
struct UninitialisedAllocator : std::allocator<T> {
    template <class U>
    struct rebind {
        using other = UninitialisedAllocator<U>;
    };
    template <class U>
    void construct(U* p) noexcept(std::is_nothrow_default_constructible_v<U>)
    {
        ::new (static_cast<void*>(p)) U;
    }
    template <class U, class... Args>
    void construct(U* p, Args&&... args)
    {
        ::new (static_cast<void*>(p)) U(std::forward<Args>(args)...);
    }
};

struct LumaPlane {
    int width = 0;
    int height = 0;
    std::vector<uint8_t, UninitialisedAllocator<uint8_t>> pixels; // width * height, stride == width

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
