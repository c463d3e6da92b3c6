#pragma once

#include "gestures/GestureCode.h"

namespace korvana
{

class KorvanaDocument;

/** The shortest wait between two repeats of a held volume key, in milliseconds. */
constexpr int minimumVolumeInterval = 40;

/** How long a held volume key waits before it repeats, in milliseconds: for a
    hand's movement or tilt it follows the document's speed setting of that axis
    (faster hands repeat sooner), for other gestures it is the minimum. document
    may be null (no settings: the middle speed). */
int volumeRepeatInterval(GestureCode code, const KorvanaDocument* document);

} // namespace korvana
