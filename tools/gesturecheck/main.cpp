// korvana-gesture-check: the built-in recogniser against the tracking service's own
// gestures on many recordings at once, gesture by gesture and stroke by stroke,
// and how well it holds on a recording whose values were chosen without it
// (leave one out).

#include "GestureCheck.h"

#include <iostream>
#include <string>
#include <vector>

int main(int argc, char* argv[])
{
    std::vector<std::string> args(argv + 1, argv + argc);
    return korvana::GestureCheck::run(args, std::cout, std::cerr);
}
