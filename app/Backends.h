#pragma once

/// Picks the backend for the desktop program: SDL when it is built, else the null backend.

#include <memory>
#include <string>

#include "engine/backends/BackendParts.h"
#include "engine/glue/Desktop.h"

std::unique_ptr<lark::Backend> makeDesktopBackend(const lark::DesktopOptions& options,
                                                  std::string& error);
