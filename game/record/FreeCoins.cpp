/*
 * Decides which free-coin rewards are still due and pays them, with one stored mark for the like,
 * one for each install title and a time for the share. A settlement runs as a single store task:
 * dueRewards compares the claim with the marks, pay writes new marks and adds coins through
 * GameData, and the callback then gets the list.
 */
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

// Year and month count too: by day alone, 5 March and 5 April would pass for the same date.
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

// It is the date that counts, not 24 hours: after a share at 23:50 the next one pays at 00:10, but
// one at 00:10 blocks the rest of that day. With no share stored, the last time reads as 0.
bool isShareOpen(std::int64_t now, const lark::Calendar& calendar) {
    const std::int64_t last = store().getInteger64ForKey(kShareTimeKey, 0);
    return now > last && !sameLocalDate(calendar.localTime(last), calendar.localTime(now));
}

namespace {

/// What `claim` asks for that the record says is still due at `now`.
std::vector<PaidReward> dueRewards(const FreeCoinClaim& claim, std::int64_t now,
                                   const lark::Calendar& calendar) {
    std::vector<PaidReward> due;
    if (claim.like && !isLikePaid())
        due.push_back({PaidReward::Kind::Like, "", kLikeCoins});
    if (claim.share && isShareOpen(now, calendar))
        due.push_back({PaidReward::Kind::Share, "", kShareCoins});
    // Walks the known titles rather than the claim, so an unknown title pays nothing and one
    // reported twice pays once.
    for (const std::string_view title : kInstallTitles) {
        const bool reported = std::find(claim.installed.begin(), claim.installed.end(), title) !=
                              claim.installed.end();
        if (reported && !isInstallPaid(title))
            due.push_back({PaidReward::Kind::Install, std::string(title), kInstallCoins});
    }
    return due;
}

/// Writes each reward's mark and its coins.
void pay(const std::vector<PaidReward>& rewards, std::int64_t now, const lark::Calendar& calendar) {
    GameData* data = GameData::getInstance();
    for (const PaidReward& reward : rewards) {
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
        // Called once for each reward, so a like and a share tell the coin observers twice, first
        // after 150 coins and then after 50 more.
        data->setUserCoinDiff(reward.coins);
    }
}

}  // namespace

// The task may run after this call has returned, so it holds its own copies of the claim, the time
// and the callback; only the calendar is held by reference.
void settleFreeCoins(const FreeCoinClaim& claim, std::int64_t now, const lark::Calendar& calendar,
                     std::function<void(const std::vector<PaidReward>&)> whenPaid) {
    // The marks are read under the lock that writes them: another copy of the game on this
    // folder settling the same claim finds them paid, and pays nothing twice.
    lark::KeyValueStore::getInstance().checkAndWrite(
        [claim, now, &calendar, whenPaid = std::move(whenPaid)] {
            // The list is complete before the first mark is written. It may be empty, and the
            // callback still hears of it.
            const std::vector<PaidReward> paid = dueRewards(claim, now, calendar);
            pay(paid, now, calendar);
            if (whenPaid)
                whenPaid(paid);
        });
}
