#pragma once

/// The engine's bridge to a Java virtual machine: the JavaVM, each thread's environment,
/// cached classes, static-method lookup, exception clearing and string conversion.
/// Without a JavaVM every lookup fails quietly.

#include <jni.h>

#include <string>
#include <string_view>

namespace lark {

/// What a static-method lookup yields. `classID` is a local reference the caller deletes.
struct JniMethodInfo {
    JNIEnv* env = nullptr;
    jclass classID = nullptr;
    jmethodID methodID = nullptr;
};

class JniHelper {
  public:
    /// Keeps the virtual machine (null forgets it: no Java from then on).
    static void setJavaVM(JavaVM* vm);
    static JavaVM* getJavaVM();
    /// The calling thread's environment, attaching the thread when needed; null without a VM.
    static JNIEnv* getEnv();
    /// Looks a class up on this environment and keeps a global reference to it, so threads
    /// whose class loader cannot see it still find it. True when it is cached.
    static bool cacheClass(JNIEnv* env, const char* className);
    /// Finds a static method by class, name and signature on the calling thread.
    static bool getStaticMethodInfo(JniMethodInfo& info, const char* className,
                                    const char* methodName, const char* signature);
    /// Clears a pending Java exception, reporting it under `what`; true if there was one.
    static bool clearException(JNIEnv* env, std::string_view what);
    /// A Java string as UTF-8, read as UTF-16; null gives "".
    static std::string jstringToUtf8(JNIEnv* env, jstring text);
    /// A new local Java string from UTF-8; null when Java cannot make it.
    static jstring newStringUtf8(JNIEnv* env, std::string_view text);

  private:
    static jclass findCachedClass(JNIEnv* env, const char* className);
};

}  // namespace lark
