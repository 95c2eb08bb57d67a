#pragma once

// Pushes the configured axis ranges of the seven graphs to the graph window and redraws them.
void apply_graph_ranges();
