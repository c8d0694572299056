#include "game/record/FreeCoins.h"

#include <algorithm>
#include <ctime>

#include "engine/services/Clock.h"
#include "engine/services/KeyValueStore.h"
#include "game/record/GameData.h"

namespace {

constexpr const char* kLikeKey = "IsGetLikeCoinAlready";
constexpr const char* kShareTimeKey = "ShareTime";
constexpr const char* kShareDayKey = "ShareDay";

lark::KeyValueStore& store() {
    return lark::KeyValueStore::getInstance();
}

bool sameLocalDate(const std::tm& a, const std::tm& b) {
    return a.tm_year == b.tm_year && a.tm_mon == b.tm_mon && a.tm_mday == b.tm_mday;
}

}  // namespace

std::string installKey(std::string_view title) {
    return "IsDownloadProject" + std::string(title);
}

bool isLikePaid() {
    return store().getIntegerForKey(kLikeKey, 0) != 0;
}

bool isInstallPaid(std::string_view title) {
    return store().getIntegerForKey(installKey(title), 0) != 0;
}

bool isShareOpen(std::int64_t now, const lark::Calendar& calendar) {
    const std::int64_t last = store().getInteger64ForKey(kShareTimeKey, 0);
    return now > last && !sameLocalDate(calendar.localTime(last), calendar.localTime(now));
}

std::vector<PaidReward> settleFreeCoins(const FreeCoinClaim& claim, std::int64_t now,
                                        const lark::Calendar& calendar) {
    std::vector<PaidReward> paid;
    if (claim.like && !isLikePaid())
        paid.push_back({PaidReward::Kind::Like, "", kLikeCoins});
    if (claim.share && isShareOpen(now, calendar))
        paid.push_back({PaidReward::Kind::Share, "", kShareCoins});
    for (const std::string_view title : kInstallTitles) {
        const bool reported = std::find(claim.installed.begin(), claim.installed.end(), title) !=
                              claim.installed.end();
        if (reported && !isInstallPaid(title))
            paid.push_back({PaidReward::Kind::Install, std::string(title), kInstallCoins});
    }
    if (paid.empty())
        return paid;

    GameData* data = GameData::getInstance();
    store().transaction([&] {
        for (const PaidReward& reward : paid) {
            switch (reward.kind) {
                case PaidReward::Kind::Like:
                    store().setIntegerForKey(kLikeKey, 1);
                    break;
                case PaidReward::Kind::Share:
                    store().setInteger64ForKey(kShareTimeKey, now);
                    store().setIntegerForKey(kShareDayKey, calendar.localTime(now).tm_mday);
                    break;
                case PaidReward::Kind::Install:
                    store().setIntegerForKey(installKey(reward.title), 1);
                    break;
            }
            data->setUserCoinDiff(reward.coins);
        }
    });
    return paid;
}
