#pragma once

/// The three zones: their stage files and the page counts the screens share.

/// "StageDataEasy.csv", "StageDataNormal.csv" or "StageDataHard.csv"; null for other zones.
const char* zoneStageFile(int zone);
/// Counts a zone's complete pages from its file into the player record, as the zone screen
/// does. Returns the count (0 for a zone outside 1 to 3).
int countZonePages(int zone);
/// The last stage offered in a zone: 20 times its page count; 0 for other zones.
int lastStageOf(int zone);
