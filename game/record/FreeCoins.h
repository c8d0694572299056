#pragma once

/// The free-coin rewards as the player record keeps them: the marks of rewards paid, the
/// last share, and the settlement that pays what a closing of the free-coins dialog claims.

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace lark {
class Calendar;
}

/// The titles whose install pays, in the order a settlement pays them.
inline constexpr std::array<std::string_view, 6> kInstallTitles = {
    "Fennick", "Dunmere", "Amberly", "Bellwort", "Elsket", "Corvane"};

inline constexpr int kLikeCoins = 150;
inline constexpr int kShareCoins = 50;
inline constexpr int kInstallCoins = 150;

/// A title's install mark, which is also the host's question: "IsDownloadProject" + title.
std::string installKey(std::string_view title);

/// True once the fan-page reward was paid.
bool isLikePaid();
/// True once the install reward of `title` was paid.
bool isInstallPaid(std::string_view title);
/// True when a share pays at `now`: the last one fell on another local date, and before now
/// (a clock set back waits until it passes the last share again).
bool isShareOpen(std::int64_t now, const lark::Calendar& calendar);

/// What one closing of the free-coins dialog claims.
struct FreeCoinClaim {
    bool like = false;
    bool share = false;
    /// Titles the host reported installed.
    std::vector<std::string> installed;
};

/// One reward paid by a settlement.
struct PaidReward {
    enum class Kind { Like, Share, Install };
    Kind kind = Kind::Like;
    std::string title;  ///< for an install
    int coins = 0;
};

/// Pays what `claim` asks for that is still due at `now`, each mark read under the same lock
/// that writes it, so nothing is paid twice, not even by another copy of the game on this
/// folder. The marks, the share's time and day, and the new balance reach the store in one
/// transaction. `whenPaid` hears what was paid (like, share, then installs in the order of
/// kInstallTitles) once it is: at once, or when another copy's lock lets the settlement run.
/// `calendar` must last as long as the store is open.
void settleFreeCoins(const FreeCoinClaim& claim, std::int64_t now, const lark::Calendar& calendar,
                     std::function<void(const std::vector<PaidReward>&)> whenPaid);
