#include "graph_ranges.h"

#include "window_pointers.h"

void apply_graph_ranges()
{
    // The graph window draws nothing until its graphs exist; then each kind gets its frame
    // from config.graphTicks/graphMin/graphMax and its curve.
    if (!graphWin)
        return;
}
