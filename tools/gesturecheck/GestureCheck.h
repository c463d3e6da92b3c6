#pragma once

#include "GestureScore.h"

#include "tracking/leap/Config.h"
#include "tracking/leap/GestureRecogniser.h"
#include "tracking/leap/Recording.h"

#include <map>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace korvana
{

/** Runs the built-in recogniser over recordings that hold the tracking service's
    own gestures and scores it against them (GestureScore), with the service's
    default thresholds.

    Leave one out: the recordings come in groups (each file named on the command
    line is a group, and so are all recordings in a directory named there, such
    as many short clips of one session). For each group in turn, the recogniser's
    tuning values are chosen from a grid by how well they do on all the other
    groups, and the group is scored with the values chosen. The figures show what
    to expect on recordings nobody has looked at, as far as the values go. */
class GestureCheck
{
public:
    struct Score
    {
        std::map<int, GestureScore::Row> gestures, strokes;
    };

    /** Recognises the gestures of a recording and scores them. */
    static Score score(const Leap::Recording& recording, const Leap::Config& config,
                       const Leap::GestureRecogniser::Tuning& tuning);

    /** How good a score is, for choosing values, in line with the goals (recall
        high while extras stay within a quarter of the service's gestures): per
        type, the service's gestures found less the extras beyond that quarter,
        over the service's gestures. Past that quarter, an extra costs as much as
        a gesture found gains. */
    static double merit(const std::vector<const Score*>& scores);

    /** The command line: [--vary NAME=V,V,...]... [--set NAME=V]... [--leave-one-out]
        [--strokes] RECORDING|DIRECTORY... */
    static int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
};

} // namespace korvana
