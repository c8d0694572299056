#pragma once

/// The script commands that make the host call back, as a real purchase or a host message
/// would: from a host worker thread, through the native callbacks.

#include <string>
#include <utility>

namespace lark {
class DesktopRunner;
}

/// Registers "pay COINS" and "message TEXT|TITLE" with the desktop glue.
void registerHostScriptCommands(lark::DesktopRunner& runner);

/// Splits "TEXT|TITLE" at its last bar; without a bar the title is empty.
std::pair<std::string, std::string> splitMessageArgument(const std::string& argument);

/// A script's "pay" amount as the host's int: rounded, held to the int range, NaN as 0.
int coinsFromScript(double value);

/// Has the host deliver a purchase from one of its threads; returns once it was delivered.
bool hostDeliversPurchase(int coins);
/// Has the host call MessageBox from one of its threads; returns once it was delivered.
bool hostDeliversMessage(const std::string& text, const std::string& title);
