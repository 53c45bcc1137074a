#include "views/view_scale.h"

#include <algorithm>
#include <cmath>

double robustViewScale(std::span<const VectorField* const> fields)
{
    std::vector<double> lengths;
    for (const VectorField* field : fields)
        field->forEachSample([&](const FieldSample& s) {
            const double length = std::hypot(field->motionX(s), field->motionY(s));
            if (std::isfinite(length)) lengths.push_back(length);
        });
    if (lengths.empty()) return minViewScale;
    const size_t rank = size_t(std::ceil(0.95 * double(lengths.size()))) - 1;
    std::nth_element(lengths.begin(), lengths.begin() + ptrdiff_t(rank), lengths.end());
    return std::max(lengths[rank], minViewScale);
}

double robustViewScale(const VectorField& field)
{
    const VectorField* one[] = {&field};
    return robustViewScale(one);
}

void saturateMotion(double& u, double& v, double scale)
{
    const double length = std::hypot(u, v);
    if (!(length > scale) || !(scale > 0)) return;
    u *= scale / length;
    v *= scale / length;
}
