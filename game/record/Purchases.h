#pragma once

/// What a completed purchase does to the player record.

/// Credits `coins`, flags the coin labels and confirms it in the player's language, then
/// tells the host the purchase is delivered once the new balance is on disk. An amount of 0
/// or less credits nothing, shows nothing and is logged. Main thread only.
void creditPurchase(int coins);
