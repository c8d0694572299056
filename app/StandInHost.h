#pragma once

/// The script commands of a host, for the native program that runs without one: "pay" and
/// "message" are delivered from a thread of their own, as the host's workers would.

namespace lark {
class DesktopRunner;
}

/// Registers "pay COINS" and "message TEXT|TITLE" with the desktop glue.
void registerStandInHostCommands(lark::DesktopRunner& runner);
