// The handlers of the block searches' menu items; they only set the session's
// run options, which the next command's run takes.
#include "app/block_options.h"

#include "app/Unit1.h"
#include "app/window_session.h"
#include "engine/method_registry.h"

#include <string>

std::span<const BlockSizeChoice> blockSizeChoices()
{
    static const BlockSizeChoice choices[] = {{8, "8 × 8"}, {16, "16 × 16"}, {32, "32 × 32"}};
    return choices;
}

// "ES 16×16" names the block size the search runs with: the chosen one.
std::string withBlockSize(std::string caption, int side)
{
    const std::string defaultSize = "16×16";
    const size_t at = caption.find(defaultSize);
    if (at == std::string::npos) return caption;
    return caption.replace(at, defaultSize.size(), std::to_string(side) + "×" + std::to_string(side));
}

void chooseBlockSize(const BlockSizeChoice& choice)
{
    Form1->Session->runOptions.block.block = choice.side;
    for (size_t i = 0; i < Form1->BlockSizes.size(); ++i)
        Form1->BlockSizes[i]->SetChecked(blockSizeChoices()[i].side == choice.side);
    for (const MethodEntry& m : Form1->Methods)
        if (m.row->blockMethod) m.menuItem->SetCaption(withBlockSize(m.row->menuCaption, choice.side));
}

void TForm1::SearchRange1Click(TObject*)
{
    BlockParams& block = Session->runOptions.block;
    const std::optional<double> range =
        AskNumber(this, "Search range", "The block searches' range p: candidates within ±p pixels (1 to 32):",
                  block.range, 1, 32, 0);
    if (range) block.range = int(*range);
}

void TForm1::Forward1Click(TObject*)
{
    Forward1->SetChecked(!Forward1->Checked());
    Session->runOptions.block.direction = Forward1->Checked() ? MatchDirection::forward : MatchDirection::backward;
}
