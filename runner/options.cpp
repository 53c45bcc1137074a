#include "runner/options.h"

#include "app/method_table.h"

const char* const runnerUsage =
    "usage: mecompare-run --method {ntss|tss|full|flow|all} [--count TEXT] [--vectors FILE]\n"
    "                     [--labels FILE] [--panel DIR] [--quiet] FOLDER\n"
    "\n"
    "Runs one method (or all four) over the frames \"I (0).bmp\", \"I (1).bmp\", ... in FOLDER,\n"
    "exactly as the window does, without a display.\n"
    "  --count TEXT     the count of frame pairs, as typed into the window's box\n"
    "                   (default: the number of pairs present)\n"
    "  --vectors FILE   CSV of every sample's vector (pass,x,y,mx,my,drawn); '-' for standard output\n"
    "  --labels FILE    JSON Lines: the statistic labels after every tick\n"
    "  --panel DIR      the vector panel after every pass, as DIR/panel-K.png\n"
    "  --quiet          no per-pass lines and no progress\n"
    "With --method all the files get the method's name (vectors-ntss.csv, panel-ntss-K.png).\n";

std::optional<RunnerOptions> parseRunnerOptions(int argc, char** argv, std::string& error)
{
    RunnerOptions o;
    std::string method;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        auto value = [&](std::string& into) {
            if (i + 1 >= argc) {
                error = arg + " needs a value";
                return false;
            }
            into = argv[++i];
            return true;
        };
        if (arg == "--method") {
            if (!value(method)) return std::nullopt;
        } else if (arg == "--count") {
            std::string text;
            if (!value(text)) return std::nullopt;
            o.count = text; // taken as it stands, even "-1"
        } else if (arg == "--vectors") {
            if (!value(o.vectors)) return std::nullopt;
        } else if (arg == "--labels") {
            if (!value(o.labels)) return std::nullopt;
        } else if (arg == "--panel") {
            if (!value(o.panelDir)) return std::nullopt;
        } else if (arg == "--quiet") {
            o.quiet = true;
        } else if (arg == "--help" || arg == "-h") {
            error = "";
            return std::nullopt;
        } else if (arg.size() > 1 && arg[0] == '-') {
            error = "unknown option " + arg;
            return std::nullopt;
        } else if (o.folder.empty()) {
            o.folder = arg;
        } else {
            error = "only one FOLDER, not also " + arg;
            return std::nullopt;
        }
    }
    if (method.empty()) {
        error = "--method is required";
        return std::nullopt;
    }
    if (o.folder.empty()) {
        error = "FOLDER is required";
        return std::nullopt;
    }
    if (method == "all") {
        o.all = true;
        for (const MethodEntry& m : methodTable()) o.methods.push_back(m.key);
        if (o.vectors == "-") {
            error = "--vectors - cannot be combined with --method all (give a file name)";
            return std::nullopt;
        }
    } else if (findMethod(method)) {
        o.methods.push_back(method);
    } else {
        error = "unknown method '" + method + "'";
        return std::nullopt;
    }
    return o;
}

std::string withMethodName(const std::string& path, const std::string& method)
{
    const size_t slash = path.find_last_of('/');
    const size_t dot = path.find_last_of('.');
    if (dot == std::string::npos || (slash != std::string::npos && dot < slash) || dot == slash + 1)
        return path + "-" + method;
    return path.substr(0, dot) + "-" + method + path.substr(dot);
}
