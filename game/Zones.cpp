/*
 * Ties zones 1 to 3 to their stage files and to page-count fields in the shared player record.
 * countZonePages fills a field from the file and lastStageOf only reads it, so the count has to
 * come first.
 */
#include "game/Zones.h"

#include "game/GameData.h"
#include "game/HCSVFile.h"
#include "game/StageReader.h"

namespace {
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

const char* zoneStageFile(int zone) {
    switch (zone) {
        case 1:
            return "StageDataEasy.csv";
        case 2:
            return "StageDataNormal.csv";
        case 3:
            return "StageDataHard.csv";
        default:
            return nullptr;
    }
}

int countZonePages(int zone) {
    int* field = pageCountField(zone);
    // Leaving here for an unknown zone also keeps the null from zoneStageFile away from openFile.
    if (field == nullptr)
        return 0;
    HCSVFile table(",");
    table.openFile(zoneStageFile(zone));
    *field = board::countPages(table);
    return *field;
}

int lastStageOf(int zone) {
    const int* field = pageCountField(zone);
    return field != nullptr ? *field * board::kStagesPerPage : 0;
}
