#pragma once

/// Ties the game to the Java virtual machine it runs in.

#include <jni.h>

/// Keeps the JavaVM, caches the host activity's class from this thread (whose class loader
/// sees it) and installs the JNI host caller, so host calls reach the activity from now on.
void bindJava(JavaVM* vm, JNIEnv* env);
