#include "presentation/labels.h"

#include <utility>

const char* const statisticLabelNames[statisticLabels] = {"Label5",  "Label6",  "Label9",  "Label12",
                                                          "Label14", "Label15", "Label17", "Label18"};

std::string LabelModel::shown(LabelId id, const LabelModel& before) const
{
    const std::optional<std::string>& own = caption(id);
    if (own) return *own;
    return before.caption(id).value_or("");
}

void LabelModel::overlay(const LabelModel& later)
{
    for (size_t i = 0; i < captions_.size(); ++i)
        if (later.captions_[i]) captions_[i] = later.captions_[i];
}

std::string frameCaption(int n) { return " T (" + std::to_string(n) + ") Image "; }

LabelModel startupLabels()
{
    LabelModel l;
    const std::pair<LabelId, const char*> captions[] = {
        {LabelId::label5, "   (T)  Image   "}, {LabelId::label6, "   (T+1)  Image   "},
        {LabelId::label9, " 0.0 "},           {LabelId::label12, " 0.0  "},
        {LabelId::label14, " 0.0  "},         {LabelId::label15, " 0.0 "},
        {LabelId::label17, "0.0"},            {LabelId::label18, "0.0"},
    };
    for (const auto& [id, caption] : captions) l.set(id, caption);
    for (int row = 0; row < qualityRows; ++row) {
        l.set(qualityLast(row), "-");
        l.set(qualityMean(row), "-");
    }
    return l;
}
