#pragma once

/// The three zones and their stage files.

/// "StageDataEasy.csv", "StageDataNormal.csv" or "StageDataHard.csv"; null for other zones.
const char* zoneStageFile(int zone);
/// The complete 20-stage pages in a zone's file as shipped; 0 for a zone outside 1 to 3.
int readZonePageCount(int zone);
