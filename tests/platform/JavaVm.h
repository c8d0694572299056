#pragma once

// The tests' Java virtual machine: one per process, made with the invocation API, with the
// host's classes and the test probes on its class path and the game's natives bound by name
// (the test program carries the native library, as a built-in library).

#include <jni.h>

#include <string>
#include <vector>

namespace larktest {

/// The process's JVM environment for the calling (main) thread; fails the test without one.
JNIEnv* javaEnv();

/// Calls a static method of `className` with no arguments and signature "()V".
void callStaticVoid(const char* className, const char* method);
/// Sets the host's options, as its command line would.
void configureHost(const std::vector<std::string>& options);
/// How often the host recorded a call of this method.
int hostCallCount(const std::string& method);
/// Waits until every sandbox purchase and video has answered.
void awaitHostWorkers();
/// Makes the host call MessageBox from one of its threads with these UTF-16 strings.
void hostMessageFromWorker(const std::u16string& text, const std::u16string& title);
/// Fails the test when a Java exception is pending, and clears it.
void expectNoPendingException();

}  // namespace larktest
