#pragma once

/// What the host's two callbacks do. The host may call them from any thread: each post
/// function takes its arguments as they are and runs the work on the engine's main thread
/// at the start of the next frame, where the player record and the screens live.

#include <string>

/// Queues a purchase for the main thread, where the game credits it. Any thread.
void postPaySuccess(int coins);
/// Queues a message box for the main thread, its texts made valid UTF-8 and cut to what a
/// box shows. Any thread.
void postMessageBox(const std::string& text, const std::string& title);
