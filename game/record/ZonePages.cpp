/*
 * Counts each zone's pages into GameData's run fields and reads them back within bounds for the
 * screens. Until a count has run, a zone's field is 0 and it offers no stages.
 */
#include "game/record/ZonePages.h"

#include <algorithm>

#include "game/content/Zones.h"
#include "game/record/GameData.h"
#include "game/rules/StageReader.h"

namespace {
// Points into the one GameData instance, so writing through it changes the shared record.
int* pageCountField(int zone) {
    GameData* data = GameData::getInstance();
    switch (zone) {
        case 1:
            return &data->pageCountZone1;
        case 2:
            return &data->pageCountZone2;
        case 3:
            return &data->pageCountZone3;
        default:
            return nullptr;
    }
}
}  // namespace

int countZonePages(int zone) {
    int* field = pageCountField(zone);
    if (field == nullptr)
        return 0;
    *field = readZonePageCount(zone);
    return *field;
}

int countZonePages(int zone, const HCSVFile& table) {
    int* field = pageCountField(zone);
    if (field == nullptr)
        return 0;
    *field = board::countPages(table);
    return *field;
}

int recordedPageCount(int zone) {
    const int* field = pageCountField(zone);
    // The record is public; whatever was put there, no screen offers more than it holds.
    return field != nullptr ? std::clamp(*field, 0, board::kMaxPages) : 0;
}

// With 3 pages recorded the last stage is 60; the clamp to 25 pages caps it at 500.
int lastStageOf(int zone) {
    return recordedPageCount(zone) * board::kStagesPerPage;
}
