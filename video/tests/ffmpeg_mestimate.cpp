#include "video/tests/ffmpeg_mestimate.h"

extern "C" {
#include <libavfilter/avfilter.h>
#include <libavfilter/buffersink.h>
#include <libavutil/frame.h>
#include <libavutil/log.h>
#include <libavutil/motion_vector.h>
#include <libavutil/opt.h>
}

#include <memory>
#include <stdexcept>

namespace {

struct GraphDeleter {
    void operator()(AVFilterGraph* g) const { avfilter_graph_free(&g); }
};
struct FrameDeleter {
    void operator()(AVFrame* f) const { av_frame_free(&f); }
};

void check(int code, const std::string& what)
{
    if (code >= 0) return;
    char text[AV_ERROR_MAX_STRING_SIZE] = {};
    av_strerror(code, text, sizeof text);
    throw std::runtime_error("FFmpeg mestimate: " + what + ": " + text);
}

// A filter of the graph with its options set one by one (no escaping of
// the path).
AVFilterContext* addFilter(AVFilterGraph* graph, const char* name,
                           std::initializer_list<std::pair<const char*, std::string>> options)
{
    const AVFilter* filter = avfilter_get_by_name(name);
    if (!filter) throw std::runtime_error(std::string("FFmpeg mestimate: no filter ") + name);
    AVFilterContext* context = avfilter_graph_alloc_filter(graph, filter, name);
    if (!context) throw std::runtime_error(std::string("FFmpeg mestimate: cannot make ") + name);
    for (const auto& [key, value] : options)
        check(av_opt_set(context, key, value.c_str(), AV_OPT_SEARCH_CHILDREN), std::string(name) + " " + key);
    check(avfilter_init_str(context, nullptr), name);
    return context;
}

} // namespace

std::vector<std::vector<MestimateBlock>> ffmpegMestimate(const std::string& path, const std::string& method,
                                                         int block, int range)
{
    av_log_set_level(AV_LOG_ERROR); // not the movie source's remarks on the file's end
    const std::unique_ptr<AVFilterGraph, GraphDeleter> graph(avfilter_graph_alloc());
    if (!graph) throw std::runtime_error("FFmpeg mestimate: no graph");
    AVFilterContext* movie = addFilter(graph.get(), "movie", {{"filename", path}});
    AVFilterContext* estimate = addFilter(
        graph.get(), "mestimate",
        {{"method", method}, {"mb_size", std::to_string(block)}, {"search_param", std::to_string(range)}});
    AVFilterContext* sink = addFilter(graph.get(), "buffersink", {});
    check(avfilter_link(movie, 0, estimate, 0), "link");
    check(avfilter_link(estimate, 0, sink, 0), "link");
    check(avfilter_graph_config(graph.get(), nullptr), "configure");

    std::vector<std::vector<MestimateBlock>> pairs;
    const std::unique_ptr<AVFrame, FrameDeleter> frame(av_frame_alloc());
    for (bool first = true;; first = false) {
        const int r = av_buffersink_get_frame(sink, frame.get());
        if (r == AVERROR_EOF) break;
        check(r, "filtering " + path);
        const AVFrameSideData* data = av_frame_get_side_data(frame.get(), AV_FRAME_DATA_MOTION_VECTORS);
        if (!data) throw std::runtime_error("FFmpeg mestimate: a frame without vectors");
        if (!first) {
            std::vector<MestimateBlock>& blocks = pairs.emplace_back();
            const auto* v = reinterpret_cast<const AVMotionVector*>(data->data);
            for (size_t i = 0; i < data->size / sizeof(AVMotionVector); ++i)
                if (v[i].source == -1)
                    blocks.push_back({v[i].dst_x - v[i].w / 2, v[i].dst_y - v[i].h / 2, v[i].src_x - v[i].w / 2,
                                      v[i].src_y - v[i].h / 2});
        }
        av_frame_unref(frame.get());
    }
    return pairs;
}
