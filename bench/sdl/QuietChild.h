#pragma once

/// Starting a program for a measurement with its output thrown away, so its log lines do not
/// interleave with the bench's table.

#include <sys/types.h>

#include <string>
#include <vector>

/// Starts `args` (the program's path first) with stdout and stderr on /dev/null; 0 when it
/// could not be started.
pid_t spawnQuietly(const std::vector<std::string>& args);
