/*
 * Turns the command line into one checked RunnerOptions, builds the usage text and answers a few
 * questions about the options it has filled. Parsing has two stages: a loop over argv stores
 * values, driven by small tables that tie an option's name to a member, and the checks that need
 * several options at once follow it. Method names are resolved against the method registry, which
 * also supplies the usage text's method lines. Estimates add further names to the same method
 * list, so methodRow looks in the registry first and in the imported rows second. A failure
 * travels as an empty optional plus a message, and an empty message means that help was asked for.
 */
#include "runner/options.h"

#include "blocks/block_search.h"
#include "engine/method_registry.h"
#include "video/raw_size.h"

#include <QDir>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

// "twelve" for 12: the method counts the usage names.
std::string countWord(size_t n)
{
    // The index is the number itself, so the order must not change. The table ends at 25; from 26
    // on the count is written in digits.
    static const char* const words[] = {"no",     "one",    "two",      "three",    "four",     "five",    "six",
                                        "seven",  "eight",  "nine",     "ten",      "eleven",   "twelve",  "thirteen",
                                        "fourteen", "fifteen", "sixteen", "seventeen", "eighteen", "nineteen", "twenty",
                                        "twenty-one", "twenty-two", "twenty-three", "twenty-four", "twenty-five"};
    return n < std::size(words) ? words[n] : std::to_string(n);
}

// text's words in lines of at most width characters, each after indent.
std::string wrapped(const std::string& text, const std::string& indent, size_t width)
{
    // A greedy fill: line holds the words collected so far without the indent, and moves to out
    // when the next word does not fit.
    std::string out, line;
    size_t from = 0;
    while (from < text.size()) {
        size_t to = text.find(' ', from);
        if (to == std::string::npos) to = text.size();
        const std::string word = text.substr(from, to - from);
        // The 1 is the space before the word. With an indent of 19 and a width of 86, the words of
        // one line get 67 characters. The test for an empty line lets a word longer than that
        // stand on a line of its own, past the width, instead of putting out a blank line first.
        if (!line.empty() && indent.size() + line.size() + 1 + word.size() > width) {
            out += indent + line + "\n";
            line.clear();
        }
        line += (line.empty() ? "" : " ") + word;
        from = to + 1;
    }
    // The last line is still pending when the loop ends, so it is added here; an empty text gives
    // one line of just the indent.
    return out + indent + line + "\n";
}

// The --method lines, from the registry: the pixel methods, then the block
// searches, the dense flow methods, the groups and lists of them.
std::string methodLines()
{
    // One pass over the registry sorts the keys into five lists and counts three groups, so a new
    // registry row shows up in the usage text without a change here.
    std::string pixel, classic, encoders, dense, codec;
    size_t classics = 0, blocks = 0, denses = 0;
    for (const MethodRow& m : methodRegistry()) {
        // The classic flag is tested before the family, so a classic block search is listed among
        // the classics and not again among the encoders' searches. A family without a test of its
        // own falls through to the pixel list.
        std::string& list = m.classic                               ? classic
                            : m.family == MethodFamily::block       ? encoders
                            : m.family == MethodFamily::dense       ? dense
                            : m.family == MethodFamily::codec       ? codec
                                                                    : pixel;
        list += (list.empty() ? "" : ", ") + std::string(m.key);
        // A bool adds 0 or 1. The counts do not follow the choice of list above: a classic row of
        // the block family counts in both classics and blocks, which matches what the group names
        // select in methodsNamed.
        classics += m.classic;
        blocks += m.family == MethodFamily::block;
        denses += m.family == MethodFamily::dense;
    }
    const std::string text = classic + " (the classic macroblock searches); " + encoders +
                             " (the encoders' block searches); " + dense + " (dense optical flow); " + codec +
                             " (the vectors a coded video's encoder chose); classic (those " +
                             countWord(classics) + "), blocks (all " + countWord(blocks) + " block searches), dense (the " +
                             countWord(denses) + " dense flow methods) or all (all " +
                             countWord(methodRegistry().size()) + ", codec only over coded videos" +
                             "); or a list of these, such as ds,es or classic,epzs: each method once, in the order named";
    // The 19 spaces are the width of "  --method METHOD  ", so the wrapped lines start under the
    // first method key. The pixel methods' line is not wrapped, whatever its length.
    return "  --method METHOD  " + pixel + " (the pixel methods);\n" + wrapped(text, std::string(19, ' '), 86);
}

} // namespace

const std::string& runnerUsage()
{
    // Built on the first call and kept, so the returned reference stays valid for later callers.
    // The defaults and ranges in the text are typed by hand: a changed default in RunnerOptions or
    // a changed check in parseRunnerOptions needs its line here changed too.
    static const std::string usage = std::string(
        "usage: mecompare-run --method METHOD [--count TEXT] [--block N] [--range P] [--ties RULE]\n"
        "                     [--subpel N] [--size WxH] [--pix-fmt NAME] [--scale] [--vectors FILE]\n"
        "                     [--cost RULE] [--qp N] [--lambda X] [--partitions N]\n"
        "                     [--vectors-grid N] [--hs-alpha X] [--hs-iterations N]\n"
        "                     [--metrics FILE] [--labels FILE] [--panel DIR] [--report DIR] [--report-pass K]\n"
        "                     [--flo DIR] [--direction forward|backward] [--quiet | --verbose] [-j N]\n"
        "                     INPUT... | --dataset DIR [--average pixels|images]\n"
        "                     [--split training|validation] [--report-pictures first|all|NAME]\n"
        "\n"
        "Runs one method (or several) over INPUT, exactly as the window does, without a display.\n"
        "INPUT is a folder of frames \"I (0).bmp\", \"I (1).bmp\", ..., a folder of numbered pictures\n"
        "(frame_0001.png, ...: PNG, JPEG, PPM/PGM, BMP, TIFF) or a video file: .y4m, raw .yuv, or\n"
        "anything FFmpeg decodes (.mp4, .mkv, .avi, ...).\n") +
        methodLines() +
        "  --block N        macroblock side of the block methods: 8, 16 (default) or 32\n"
        "  --range P        their search range, 1 to 32 (default 7)\n"
        "  --ties RULE      how they choose among candidates of equal cost: first (default), the first\n"
        "                   the search visits; centre, the one nearest (0, 0), then the first\n"
        "  --subpel N       their vectors' precision: 1 whole pixels (default), 2 half or 4 quarter\n"
        "                   pixels (H.264's interpolation)\n"
        "  --cost RULE      what they minimise: sad (default), the SAD alone; sad-rate or satd-rate, an\n"
        "                   encoder's D + lambda x the bits of the vector's difference from the H.264\n"
        "                   predictor, D the SAD (at sub-pixel steps the SAD, or the SATD)\n"
        "  --qp N           the quantiser that sets lambda = sqrt(0.85 x 2^((N - 12) / 3)): 0 to 51\n"
        "                   (default 28)\n"
        "  --lambda X       lambda itself, a number of at least 0 (instead of the one of --qp)\n"
        "  --partitions N   the smallest partition of a 16 x 16 macroblock: 16 (default), whole blocks;\n"
        "                   8, also 16 x 8, 8 x 16 and 8 x 8; 4, also 8 x 4, 4 x 8 and 4 x 4; each\n"
        "                   macroblock keeps the one of least D + lambda x bits (with 8 or 4, --block 16)\n"
        "  --hs-alpha X     Horn-Schunck's weight of smoothness alpha (hs, hs-pyramid): a number above 0\n"
        "                   (default 10, in luma levels 0..255)\n"
        "  --hs-iterations N  their Jacobi iterations (at each pyramid level): 1 to 100000 (default 100)\n"
        "  --size WxH       the picture size of a raw .yuv (else taken from its name: _cif, _qcif,\n"
        "                   _4cif or WxH, as in foreman_352x288.yuv)\n"
        "  --pix-fmt NAME   the layout of a raw .yuv, FFmpeg's name (default yuv420p)\n"
        "  --scale          fit every video picture to 352 x 288 instead of reading its top-left\n"
        "                   352 x 288 (the window's menu item that fits videos does the same)\n"
        "  --count TEXT     the count of frame pairs, as typed into the window's box\n"
        "                   (default: the number of pairs present)\n"
        "  --vectors FILE   CSV of every sample's vector (pass,x,y,mx,my,drawn); '-' for standard output;\n"
        "                   with --subpel 2 or 4, mx and my carry their fraction (12.25); with\n"
        "                   --partitions 8 or 4, width,height of each sample's cell follow; a dense\n"
        "                   flow's field (a vector per pixel, fractional) on the grid of --vectors-grid\n"
        "  --vectors-grid N the pixels of a dense flow --vectors writes: every Nth from (N/2, N/2),\n"
        "                   default 8 (the panel's arrows); 1 every pixel (its whole field is --flo's)\n"
        "  --metrics FILE   CSV of every pass's figures: search points, vector length, prediction PSNR,\n"
        "                   zero-motion PSNR, and with known motion (\"I (k).flo\") EPE and outliers;\n"
        "                   last the vectors' precision (1, 2 or 4)\n"
        "  --labels FILE    JSON Lines: the statistic labels after every tick\n"
        "  --panel DIR      the vector panel after every pass, as DIR/panel-K.png\n"
        "  --report DIR     DIR/index.html: the comparison table, charts of every pass's figures (each\n"
        "                   also as DIR/chart-ID.svg with its data as chart-ID.csv) and one pass's\n"
        "                   pictures, a page that opens in any browser offline\n"
        "  --report-pass K  the pair the report pictures, the same for every method (default: the one\n"
        "                   with the most motion: the largest mean known motion, without truth the\n"
        "                   largest mean luma change), every method at one arrow and colour scale\n"
        "  --report-pictures S\n"
        "                   with several sequences, whose pictures the report shows: first (default),\n"
        "                   all, or a sequence's name\n"
        "  --flo DIR        every pass's field as DIR/METHOD-K.flo (Middlebury .flo of the frame size):\n"
        "                   forward fields the motion of every pixel of T; backward block fields, as\n"
        "                   METHOD-K.backward.flo, the vector (T + 1 -> T) of every pixel of T + 1;\n"
        "                   1e10 where there is none\n"
        "  --direction D    backward (default with one INPUT): the blocks of T + 1 are matched in T;\n"
        "                   forward (default with several or --dataset, as every benchmark's truth):\n"
        "                   the blocks of T are matched in T + 1\n"
        "  --dataset DIR    every subfolder of DIR with \"I (0).bmp\" or numbered pictures and every video\n"
        "                   file in DIR is a sequence, in name order, as if each were an INPUT; and the\n"
        "                   benchmarks' layouts at DIR or below (Middlebury, MPI-Sintel, KITTI, HD1K,\n"
        "                   FlyingChairs, Spring), listed before the run, their pairs with truth\n"
        "  --split S        FlyingChairs: only the pairs FlyingChairs_train_val.txt puts in training (1)\n"
        "                   or validation (2); default every pair\n"
        "  --average A      a data set's dense means: pixels (default), every valid pixel of the set\n"
        "                   pooled (KITTI 2015); images, the mean of each pair's mean (KITTI 2012)\n"
        "  --estimate NAME=DIR  another method's results as a method NAME (repeatable): a .flo or KITTI\n"
        "                   16-bit PNG per pair, named as the data set's truth below its truth folder\n"
        "                   (DIR/alley_1/frame_0001.flo, DIR/000000_10.png), or DIR/NAME-K.flo\n"
        "                   (DIR/SEQ/NAME-K.flo with several sequences, as --flo writes); a pair\n"
        "                   without one is named and left out of NAME's means\n"
        "  --quiet          no per-pass lines and no progress: each method's summary line only\n"
        "  --verbose        the long pass and summary lines, with the window's label texts\n"
        "  -j N             run N methods (and sequences) side by side (0, the default: one per core);\n"
        "                   the output is the same whatever N\n"
        "With several methods the files get the method's name (vectors-ntss.csv, panel-ntss-K.png); with\n"
        "several sequences also the sequence's (vectors-SEQ-ntss.csv, DIR/SEQ/ntss-K.flo), and the\n"
        "table has a row per sequence and method and a mean row per method.\n";
    return usage;
}

namespace {

// The options that take a value, and where it goes.
struct ValueOption {
    // Compared with the whole argument, dashes included; a form such as --vectors=FILE does not
    // match.
    const char* name;
    // A pointer to member, so one assignment in the parser serves every row of the table.
    std::string RunnerOptions::*into;
};
// The values are stored as given, without a check at this point, and an option given twice keeps
// its last value. A new row is enough for the parser to accept the option; its usage line has to
// be written separately.
const ValueOption valueOptions[] = {
    {"--vectors", &RunnerOptions::vectors},
    {"--metrics", &RunnerOptions::metrics},
    {"--labels", &RunnerOptions::labels},
    {"--panel", &RunnerOptions::panelDir},
    {"--report", &RunnerOptions::reportDir},
    {"--report-pictures", &RunnerOptions::reportPictures},
    {"--flo", &RunnerOptions::floDir},
    {"--dataset", &RunnerOptions::dataset},
};

// The options that take a whole number.
struct NumberOption {
    const char* name;
    int RunnerOptions::*into;
};
// The parser checks that these are whole numbers but not their ranges, which are tested together
// after the loop. A new row therefore needs its own range check there.
const NumberOption numberOptions[] = {
    {"--block", &RunnerOptions::block},
    {"--range", &RunnerOptions::range},
    {"--subpel", &RunnerOptions::subpel},
    {"--qp", &RunnerOptions::qp},
    {"--partitions", &RunnerOptions::partitions},
    {"-j", &RunnerOptions::jobs},
    {"--report-pass", &RunnerOptions::reportPass},
    {"--vectors-grid", &RunnerOptions::vectorsGrid},
};

struct TieRule {
    const char* name;
    TiePolicy policy;
};
// The parser's error message spells these names out, so a new rule has to be added to that message
// and to the usage text as well.
const TieRule tieRules[] = {{"first", TiePolicy::firstVisited}, {"centre", TiePolicy::centre}};

struct CostRule {
    const char* name;
    CostKind kind;
};
// As with tieRules, the names are repeated by hand in the error message and in the usage text.
const CostRule costRules[] = {{"sad", CostKind::sad}, {"sad-rate", CostKind::sadRate}, {"satd-rate", CostKind::satdRate}};

// A finite decimal number of at least 0, the whole text.
std::optional<double> lambdaNumber(const std::string& text)
{
    // Also reads --hs-alpha, whose caller adds the stricter limits.
    double x = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), x);
    // from_chars stops at the first character it cannot use, so the comparison with the end of the
    // text rejects "4.5x". It also reads "inf" and "nan" as numbers, which isfinite turns away.
    // "1e3" is accepted, a leading '+' is not.
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || !std::isfinite(x) || x < 0) return std::nullopt;
    return x;
}

std::optional<int> wholeNumber(const std::string& text)
{
    // Negative numbers pass, since the callers check the range. An empty text, a number too large
    // for int, "3.5" and "+3" all give nothing.
    int n = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), n);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size()) return std::nullopt;
    return n;
}

// Whether every input is a coded video (not raw .yuv or .y4m, not a
// folder or a data set): where the codec's vectors can be.
bool codedVideos(const RunnerOptions& o)
{
    // Without an input there is nothing the codec's vectors could come from, and the loop below
    // would otherwise answer true for an empty list.
    if (!o.dataset.empty() || o.inputs.empty()) return false;
    for (const std::string& input : o.inputs) {
        const std::string ext = videoExtension(input);
        // One input of another kind settles it: a run over an .mp4 and a .y4m counts as not coded,
        // so "all" leaves the codec out for both.
        if (!looksLikeVideo(input) || ext == ".y4m" || ext == ".yuv") return false;
    }
    return true;
}

// Keys of the methods one name of a --method list names: a key or a group.
// all: every method, the codec's vectors only over coded videos (codecVideo),
// where they exist.
std::vector<std::string> methodsNamed(const std::string& name, bool codecVideo)
{
    // An unknown name gives an empty list, which the callers use as their test. The result has
    // registry order, whatever the group. codecVideo affects "all" alone: "codec" named by its own
    // key is returned either way.
    std::vector<std::string> keys;
    for (const MethodRow& m : methodRegistry())
        if ((name == "all" && (m.family != MethodFamily::codec || codecVideo)) ||
            (name == "classic" && m.classic) || (name == "blocks" && m.family == MethodFamily::block) ||
            (name == "dense" && m.family == MethodFamily::dense) || name == m.key)
            keys.push_back(m.key);
    return keys;
}

// Keys of the methods a --method list ("ds,es", "classic,epzs") names, in the
// order given, each once (where it first appears); on an unknown name sets
// error.
std::vector<std::string> methodsListed(const std::string& list, bool codecVideo, std::string& error)
{
    // Splits at the commas and expands each name with methodsNamed. It returns an empty list only
    // after setting error, because every accepted name brings at least one key.
    std::vector<std::string> keys;
    size_t from = 0;
    for (;;) {
        // find gives npos after the last comma; min turns that into the end of the list, so the
        // last name is cut like the others. For "ds,es" the first round has comma = 2 and takes
        // "ds", the second has comma = 5, the size, and takes "es".
        const size_t comma = std::min(list.find(',', from), list.size());
        const std::string name = list.substr(from, comma - from);
        const std::vector<std::string> named = methodsNamed(name, codecVideo);
        if (named.empty()) {
            // "ds,", ",ds" and "ds,,es" come here with an empty name, as does an entirely empty
            // list.
            error = name.empty() ? "--method '" + list + "' has an empty name" : "unknown method '" + name + "'";
            return {};
        }
        // Groups may overlap with each other and with single keys, so each key is looked up before
        // it is added. A key named after its group keeps the place the group gave it.
        for (const std::string& key : named)
            if (std::find(keys.begin(), keys.end(), key) == keys.end()) keys.push_back(key);
        // Tested after the name is handled, so that the last one is not lost.
        if (comma == list.size()) return keys;
        from = comma + 1;
    }
}

} // namespace

std::optional<RunnerOptions> parseRunnerOptions(int argc, char** argv, std::string& error)
{
    // Starts from the defaults in the header, so an option that is not given keeps its default
    // through the checks below.
    RunnerOptions o;
    // Held back as text until the loop is over: what "all" means depends on the inputs, which may
    // come after --method.
    std::optional<std::string> method;
    // Gives each error branch a single return statement. Callers tell a usage error from a request
    // for help by whether error is empty.
    auto fail = [&](std::string why) -> std::optional<RunnerOptions> {
        error = std::move(why);
        return std::nullopt;
    };
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves i past it, so the loop does not see it again. It is
        // taken even when it starts with '-', which is what lets "--count -1" and "--vectors -"
        // work. At the end of argv it leaves i alone and returns nothing.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= argc) return std::nullopt;
            return std::string(argv[++i]);
        };
        const ValueOption* option = nullptr;
        for (const ValueOption& v : valueOptions)
            if (arg == v.name) option = &v;
        const NumberOption* number = nullptr;
        for (const NumberOption& n : numberOptions)
            if (arg == n.name) number = &n;
        // The options found in the two tables share their handling with --method and --count,
        // since all of them need exactly one value.
        if (option || number || arg == "--method" || arg == "--count") {
            const std::optional<std::string> v = value();
            if (!v) return fail(arg + " needs a value");
            if (option)
                o.*(option->into) = *v;
            else if (number) {
                const std::optional<int> n = wholeNumber(*v);
                if (!n) return fail(arg + " needs a whole number, not '" + *v + "'");
                o.*(number->into) = *n;
            } else if (arg == "--method")
                method = *v;
            else
                o.count = *v; // taken as it stands, even "-1"
        } else if (arg == "--estimate") {
            const std::optional<std::string> v = value();
            if (!v) return fail(arg + " needs NAME=DIR");
            // error is passed on for the message, which is why the next line returns directly:
            // fail would replace it.
            std::optional<Estimate> e = parseEstimate(*v, error);
            if (!e) return std::nullopt;
            // methodRow asks the registry first, so an estimate with a registry key would get the
            // wrong row. methodsNamed also refuses the group names, such as "all" or "dense".
            if (!methodsNamed(e->name, true).empty())
                return fail("--estimate '" + *v + "': NAME '" + e->name + "' is a method's name already");
            // Two estimates of one name would be the same key twice in methods, with nothing to
            // tell their rows or output files apart.
            for (const Estimate& given : o.estimates)
                if (given.name == e->name) return fail("--estimate '" + *v + "': NAME '" + e->name + "' is given twice");
            // A relative folder is fixed against the current directory now, so a later change of
            // directory does not move it.
            e->dir = QDir::current().absoluteFilePath(QString::fromStdString(e->dir)).toStdString();
            o.estimates.push_back(std::move(*e));
        } else if (arg == "--quiet") {
            o.quiet = true;
        } else if (arg == "--verbose") {
            o.verbose = true;
        } else if (arg == "--scale") {
            o.video.scale = true;
        } else if (arg == "--ties") {
            const std::optional<std::string> v = value();
            if (!v) return fail(arg + " needs a value");
            const auto rule = std::find_if(std::begin(tieRules), std::end(tieRules),
                                           [&](const TieRule& r) { return *v == r.name; });
            if (rule == std::end(tieRules)) return fail("--ties needs first or centre, not '" + *v + "'");
            o.ties = rule->policy;
        } else if (arg == "--split") {
            const std::optional<std::string> v = value();
            // A missing value and a wrong one share this message, as they do for --average and
            // --direction.
            if (!v || (*v != "training" && *v != "validation")) return fail("--split needs training or validation");
            // 0, the default, stays for every pair; there is no value to type for it.
            o.split = *v == "training" ? 1 : 2;
        } else if (arg == "--average") {
            const std::optional<std::string> v = value();
            if (!v || (*v != "pixels" && *v != "images")) return fail("--average needs pixels or images");
            o.averageImages = *v == "images";
        } else if (arg == "--cost") {
            const std::optional<std::string> v = value();
            if (!v) return fail(arg + " needs a value");
            const auto rule = std::find_if(std::begin(costRules), std::end(costRules),
                                           [&](const CostRule& r) { return *v == r.name; });
            if (rule == std::end(costRules))
                return fail("--cost needs sad, sad-rate or satd-rate, not '" + *v + "'");
            o.cost = rule->kind;
        } else if (arg == "--lambda") {
            const std::optional<std::string> v = value();
            if (!v) return fail(arg + " needs a value");
            // Stored before it is tested, which does no harm because a failed parse discards o.
            o.lambda = lambdaNumber(*v);
            if (!o.lambda) return fail("--lambda needs a number of at least 0, not '" + *v + "'");
        } else if (arg == "--hs-alpha" || arg == "--hs-iterations") {
            const std::optional<std::string> v = value();
            if (!v) return fail(arg + " needs a value");
            if (arg == "--hs-alpha") {
                const std::optional<double> alpha = lambdaNumber(*v);
                // lambdaNumber already refuses negative and infinite values but lets 0 through, so
                // 0 is excluded here along with anything above 1e6.
                if (!alpha || *alpha <= 0 || *alpha > 1e6)
                    return fail("--hs-alpha needs a number above 0 (at most 1e6), not '" + *v + "'");
                o.hornSchunck.alpha = *alpha;
            } else {
                const std::optional<int> n = wholeNumber(*v);
                if (!n || *n < 1 || *n > 100000) return fail("--hs-iterations needs 1 to 100000, not '" + *v + "'");
                o.hornSchunck.iterations = *n;
            }
        } else if (arg == "--direction") {
            const std::optional<std::string> v = value();
            if (!v || (*v != "forward" && *v != "backward")) return fail("--direction needs forward or backward");
            o.forward = *v == "forward";
            // forward is false both by default and after "--direction backward"; this flag keeps
            // the two apart for runs whose default is forward.
            o.directionGiven = true;
        } else if (arg == "--size" || arg == "--pix-fmt") {
            const std::optional<std::string> v = value();
            if (!v) return fail(arg + " needs a value");
            if (arg == "--pix-fmt") {
                o.video.pixFmt = *v;
            } else {
                o.video.size = parseSize(*v);
                if (!o.video.size) return fail("--size needs WIDTHxHEIGHT, such as 352x288, not '" + *v + "'");
            }
        } else if (arg == "--help" || arg == "-h") {
            // The empty message marks help. It takes effect at once: later arguments are not read,
            // but an error in an earlier one has already been returned.
            return fail("");
        } else if (arg.size() > 1 && arg[0] == '-') {
            return fail("unknown option " + arg);
        } else {
            // A lone "-" also arrives here, because the test for unknown options wants at least
            // two characters.
            o.inputs.push_back(arg);
        }
    }
    if (!method && o.estimates.empty()) return fail("--method (or --estimate) is required");
    if (o.inputs.empty() && o.dataset.empty())
        return fail("INPUT (a frame folder or a video file) or --dataset DIR is required");
    // With a data set alone, input stays empty.
    if (!o.inputs.empty()) o.input = o.inputs.front();
    std::string unknown;
    if (method) {
        // Has to follow the loop, as codedVideos looks at the complete list of inputs and at
        // --dataset.
        o.methods = methodsListed(*method, codedVideos(o), unknown);
        // An empty list is a sure sign of failure, since methodsListed returns one only together
        // with a message.
        if (o.methods.empty()) return fail(unknown);
    }
    // Only the codec reads the decoder's vectors: no other run exports them.
    o.video.codecVectors = std::find(o.methods.begin(), o.methods.end(), "codec") != o.methods.end();
    // The imported methods come last, in the order given.
    for (const Estimate& e : o.estimates) o.methods.push_back(e.name);
    // Made even without estimates, so it is not null after a successful parse. Being shared and
    // const, one set of rows serves every copy of the options.
    o.imported = std::make_shared<const ImportedMethods>(o.estimates);
    // The frame size is checked when the frames are there.
    const std::string problem = blockSearchProblem(BlockParams{.block = o.block, .range = o.range, .subpel = o.subpel, .partitions = o.partitions}, o.block, o.block);
    if (!problem.empty()) return fail(problem);
    // Checked even when --lambda replaces the value. The limits come from constants, but the
    // message spells them out, so the two must be changed together.
    if (o.qp < minQp || o.qp > maxQp) return fail("--qp needs 0 to 51, not " + std::to_string(o.qp));
    if (o.quiet && o.verbose) return fail("--quiet and --verbose cannot be combined");
    // -1 passes because it is the default, which leaves the choice of the pass to the report.
    if (o.reportPass < -1) return fail("--report-pass needs a pass number of at least 0");
    if (o.vectorsGrid < 1 || o.vectorsGrid > 4096)
        return fail("--vectors-grid needs 1 to 4096, not " + std::to_string(o.vectorsGrid));
    if (o.jobs < 0) return fail("-j needs a whole number of at least 0, not " + std::to_string(o.jobs));
    // Counted after the estimates were added, so one method and one estimate already make several.
    o.all = o.methods.size() > 1;
    // Several methods write one file each, told apart by the name withMethodName builds; standard
    // output has no name to extend.
    if (o.all && (o.vectors == "-" || o.metrics == "-"))
        return fail("'-' (standard output) cannot be combined with " + (method ? "--method " + *method : std::string("--estimate")) +
                    " (give a file name)");
    // --dataset counts as several sequences even if it turns out to hold a single one, since
    // manySequences goes by the option and not by the folder's content.
    if (manySequences(o) && (o.vectors == "-" || o.metrics == "-"))
        return fail("'-' (standard output) cannot be combined with several sequences (give a file name)");
    return o;
}

const MethodRow* methodRow(const RunnerOptions& o, std::string_view key)
{
    // The registry goes first, which is safe to rely on because the parser refuses estimates named
    // like a registry method. The result is null for a key known to neither.
    if (const MethodRow* row = findMethodRow(key)) return row;
    // imported is null in a RunnerOptions that did not come from parseRunnerOptions.
    return o.imported ? o.imported->row(key) : nullptr;
}

FrameNeeds frameNeeds(const RunnerOptions& o)
{
    // The row is used without a null test, so every key in methods must have one. One method that
    // reads pictures is enough to have them decoded for the whole run.
    const bool pictures = std::any_of(o.methods.begin(), o.methods.end(),
                                      [&](const std::string& key) { return methodRow(o, key)->readsPictures(); });
    return pictures ? FrameNeeds::picture : FrameNeeds::lumaOnly;
}

// The test is whether --lambda was given, not its value, so "--lambda 0" really means 0 and leaves
// the bits without weight. Otherwise the quantiser decides: by the formula in the usage text the
// default 28 gives sqrt(0.85 x 2^(16/3)), about 5.85.
BlockCost blockCost(const RunnerOptions& o) { return {o.cost, o.lambda ? *o.lambda : lambdaMotion(o.qp)}; }

std::string withMethodName(const std::string& path, const std::string& method)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    // The name goes at the end when there is no extension to go before: no dot at all, a dot in a
    // folder's name ("run.d/vectors") or a file name that starts with its only dot ("out/.csv").
    // Without a slash, slash + 1 wraps from npos to 0, so a plain ".csv" is caught by the same
    // comparison.
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1)
        return path + "-" + method;
    // The split is at the last dot: "a.b.csv" with "ntss" becomes "a.b-ntss.csv".
    return path.substr(0, dot) + "-" + method + path.substr(dot);
}
