// The handlers of the block searches' menu items; they only set the session's
// run options, which the next command's run takes.
#include "app/block_options.h"

#include "app/Unit1.h"
#include "app/window_session.h"
#include "blocks/lambda.h"
#include "engine/method_registry.h"

#include <string>

std::span<const BlockSizeChoice> blockSizeChoices()
{
    // Static storage keeps the entries alive for the menu commands, which hold references to them.
    // The order matters: radio item i belongs to entry i, and choosePartitions takes index 1 as 16
    // × 16.
    static const BlockSizeChoice choices[] = {{8, "8 × 8"}, {16, "16 × 16"}, {32, "32 × 32"}};
    return choices;
}

// "ES 16×16" names the block size the search runs with: the chosen one.
std::string withBlockSize(std::string caption, int side)
{
    const std::string defaultSize = "16×16";
    const size_t at = caption.find(defaultSize);
    // A caption that doesn't name 16×16 comes back unchanged; with side 8, "ES 16×16" becomes "ES
    // 8×8".
    if (at == std::string::npos) return caption;
    return caption.replace(at, defaultSize.size(), std::to_string(side) + "×" + std::to_string(side));
}

namespace {

void checkPartitions(int smallest)
{
    Form1->Session->runOptions.block.partitions = smallest;
    for (size_t i = 0; i < Form1->PartitionItems.size(); ++i)
        Form1->PartitionItems[i]->SetChecked(partitionChoices()[i].smallest == smallest);
}

} // namespace

std::span<const PartitionChoice> partitionChoices()
{
    static const PartitionChoice choices[] = {{16, "16 × 16 only"}, {8, "Down to 8 × 8"}, {4, "Down to 4 × 4"}};
    return choices;
}

void choosePartitions(const PartitionChoice& choice)
{
    if (choice.smallest != 16) {
        chooseBlockSize(blockSizeChoices()[1]);
        Form1->Session->runOptions.block.cost.lambda = lambdaMotion(defaultQp);
    }
    checkPartitions(choice.smallest);
}

void chooseBlockSize(const BlockSizeChoice& choice)
{
    Form1->Session->runOptions.block.block = choice.side;
    // Partitions divide a 16 × 16 block, so choosing 8 or 32 puts them back to whole blocks. A
    // side of 16 leaves them alone, and choosePartitions sets its own value after this call.
    if (choice.side != 16) checkPartitions(16);
    for (size_t i = 0; i < Form1->BlockSizes.size(); ++i)
        Form1->BlockSizes[i]->SetChecked(blockSizeChoices()[i].side == choice.side);
    // Built from the registry's caption each time, not from the item's current one: after 8 × 8
    // the item no longer holds the 16×16 that withBlockSize looks for.
    for (const MethodEntry& m : Form1->Methods)
        if (m.row->blockMethod) m.menuItem->SetCaption(withBlockSize(m.row->menuCaption, choice.side));
}

void TForm1::SearchRange1Click(TObject*)
{
    BlockParams& block = Session->runOptions.block;
    const std::optional<double> range =
        AskNumber(this, "Search range", "The block searches' range p: candidates within ±p pixels (1 to 32):",
                  block.range, 1, 32, 0);
    // Without a number from the dialog the range stays as it was.
    if (range) block.range = int(*range);
}

void TForm1::Forward1Click(TObject*)
{
    Forward1->SetChecked(!Forward1->Checked());
    Session->runOptions.block.direction = Forward1->Checked() ? MatchDirection::forward : MatchDirection::backward;
}
