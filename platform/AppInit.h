#pragma once

/// The native entry point the engine's glue calls before launching.

#include <jni.h>

/// Logs its own name under "main" and creates the one application object. Given a JNI
/// environment it also keeps the JavaVM and the host activity's class for later calls.
extern "C" JNIEXPORT void larkspan_app_init(JNIEnv* env, jobject activity);
