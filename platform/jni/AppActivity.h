#pragma once

/// Where the host activity lives, for every call into it and for the native callbacks.

/// The host activity's class path in the slash-separated form JNI expects. The exported
/// callbacks in NativeCallbacks.cpp carry the same path in their names.
inline constexpr char AppActivityClassName[] = "org/larkspan/cube/AppActivity";
