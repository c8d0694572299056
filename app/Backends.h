#pragma once

/// Picks the backend for the desktop program: SDL when it is built, else the null backend.

#include <memory>
#include <string>

#include "engine/backends/BackendParts.h"
#include "engine/glue/Desktop.h"

/// The backend for these options, or null with the reason in `error`; `noDisplay` tells
/// whether a window was wanted and there was no display to open it on.
std::unique_ptr<lark::Backend> makeDesktopBackend(const lark::DesktopOptions& options,
                                                  std::string& error, bool& noDisplay);
