#pragma once

/// The native entry point the engine's glue calls before launching, with the Java host.

#include <jni.h>

/// Given a JNI environment, keeps the JavaVM and the host activity's class and installs the
/// JNI host caller; then starts as the JNI-free entry does (platform/GameStart.h).
extern "C" JNIEXPORT void larkspan_app_init(JNIEnv* env, jobject activity);
