// Luma of a picture (core/luma_plane.h has the formula).
#pragma once

#include "core/luma_plane.h"

#include <QImage>

#include <memory>

// At the picture's own size.
void fillPictureLuma(const QImage& picture, LumaPlane& out);

// As the pixel methods read the picture: 352 x 288, the top-left of a larger
// picture, and 255 beyond a smaller one (where they read the colour -1,
// white).
void fillViewLuma(const QImage& picture, LumaPlane& out);

// The luma of the two frames of a pass, as the 352 x 288 view or at the
// pictures' own size. A frame's luma from its source (a video's Y plane, or
// a bitmap's made while it was read ahead) is taken as it is, or cut to the
// view. Frame T of a pass is the very picture that was frame T + 1 of the
// pass before (Qt gives any other or altered picture another cache key), so
// only one frame is converted a pass.
class LumaPair {
public:
    enum class Size { view, own };
    struct Input {
        const QImage& picture;
        std::shared_ptr<const LumaPlane> sourceLuma; // may be null (not with a null picture)
    };
    void update(Size size, const Input& frameT, const Input& frameT1);
    // Only the view: the pictures' own luma is not looked for.
    void update(const QImage& frameT, const QImage& frameT1) { update(Size::view, {frameT, {}}, {frameT1, {}}); }
    LumaView frameT() const { return slots_[t_].view(); }
    LumaView frameT1() const { return slots_[1 - t_].view(); }

private:
    struct Slot {
        LumaPlane made;
        std::shared_ptr<const LumaPlane> given;
        qint64 key = 0;
        Size size = Size::view;
        LumaView view() const { return given ? given->view() : made.view(); }
    };
    void fill(Slot& slot, Size size, const Input& in);
    Slot slots_[2];
    int t_ = 0;
};
