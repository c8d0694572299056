#pragma once

/// What the host's two callbacks do. The host may call them from any thread: each post
/// function takes its arguments as they are and runs the work on the engine's main thread
/// at the start of the next frame, where the player record and the screens live.

#include <optional>
#include <string>

/// A message box's text and title.
struct HostMessage {
    std::string text;
    std::string title;
};

/// The box that confirms a purchase of `coins` in `language`; none for another language.
std::optional<HostMessage> purchaseMessage(int coins, const std::string& language);

/// Credits a completed purchase, flags the coin labels and confirms it. Main thread only.
/// Any amount goes through the player record, so a negative one never takes the balance
/// below 0.
void creditPurchase(int coins);

/// Queues a purchase for the main thread. Any thread.
void postPaySuccess(int coins);
/// Queues a message box for the main thread. Any thread.
void postMessageBox(std::string text, std::string title);
