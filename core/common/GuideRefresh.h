#pragma once
// The business guide's counters are a snapshot. A screen that changes what
// they count in a way the person expects to see at once (the month-end
// closing) asks for a recount here; the guide, while it exists, installs
// the handler. Nothing happens when no guide is open.

#include <functional>

namespace GuideRefresh {
void setHandler(std::function<void()> handler); // empty: none
void request();
} // namespace GuideRefresh
