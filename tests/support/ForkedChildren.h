#pragma once

#include <vector>

namespace korvana::test
{

/** The running (not yet ended) processes that are forks of this test program. */
std::vector<int> forkedChildren();

/** Ends the processes that are forks of this test program. A help browser's web view
    runs in such a fork here (the real program starts a program of its own instead),
    and a fork that outlives the test program does not end by itself: it would keep
    a core busy for the rest of the run. */
void endForkedChildren();

} // namespace korvana::test
