#pragma once

/// The page counts of the zones in the player record, which the screens share.

#include "game/rules/HCSVFile.h"

/// Counts a zone's complete pages from its file into the player record, as the zone screen
/// does. Returns the count (0 for a zone outside 1 to 3).
int countZonePages(int zone);
/// The same from the zone's file already read into `table`.
int countZonePages(int zone, const HCSVFile& table);
/// A zone's recorded page count, held to 0 to 25; 0 for a zone outside 1 to 3.
int recordedPageCount(int zone);
/// The last stage offered in a zone: 20 times its recorded page count; 0 for other zones.
int lastStageOf(int zone);
