#pragma once

/// The native entry point the engine's glue calls before launching.

#include <jni.h>

/// Logs its own name under "main" and creates the one application object.
extern "C" JNIEXPORT void larkspan_app_init(JNIEnv* env, jobject activity);
