#pragma once

/// What a completed purchase does to the player record.

/// Credits `coins`, flags the coin labels and confirms it in the player's language. Main
/// thread only. Any amount goes through the record, so a negative one never takes the
/// balance below 0.
void creditPurchase(int coins);
