/*
 * Keeps one process-wide callback and runs it synchronously on request; an empty one means no
 * action.
 */
#include "core/common/GuideRefresh.h"

namespace GuideRefresh {
namespace {
std::function<void()> &handler()
{
    static std::function<void()> h;
    return h;
}
} // namespace

void setHandler(std::function<void()> h) { handler() = std::move(h); }

void request()
{
    if (handler())
        handler()();
}
} // namespace GuideRefresh
