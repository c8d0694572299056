/*
 * Ties each zone number to its stage table and counts that table's pages, opening the file anew on
 * each call.
 */
#include "game/content/Zones.h"

#include "game/content/AssetFiles.h"
#include "game/rules/HCSVFile.h"
#include "game/rules/StageReader.h"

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

int readZonePageCount(int zone) {
    const char* file = zoneStageFile(zone);
    // Zones outside 1 to 3 stop here, before a null name could reach openFile.
    if (file == nullptr)
        return 0;
    HCSVFile table(",", readAssetFile);
    table.openFile(file, board::isPageCountRow);
    return board::countPages(table);
}
