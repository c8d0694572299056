/*
 * Runs a Java VM inside the test program and wraps the JNI calls that tests make to the host. The
 * first use of javaEnv creates the VM and has the host load the game's library; the other helpers
 * fetch that same environment, look up a class, call a static method and check for a pending
 * exception. Since a JNIEnv belongs to one thread, they must all be called from the thread that
 * made the first call.
 */
#include "tests/platform/JavaVm.h"

#include <gtest/gtest.h>

#include <cstdlib>

namespace larktest {

namespace {

constexpr char kActivity[] = "org/larkspan/cube/AppActivity";

// Returns null on any failure, which javaEnv turns into an abort.
JNIEnv* createJavaVm() {
    std::vector<std::string> options = {
        std::string("-Djava.class.path=") + LARKSPAN_HOST_JAR + ":" + LARKSPAN_PROBE_JAR,
        "-Xrs",  // leave the test program's signals alone
        "-Xmx64m", "-XX:+UseSerialGC", "-XX:TieredStopAtLevel=1"};
    std::vector<JavaVMOption> vmOptions;
    vmOptions.reserve(options.size());
    vmOptions.reserve(options.size());
    for (auto& option : options) {
        // Stores only a pointer into the option's string, so the strings must stay alive and
        // unchanged until the VM has been created.
        vmOptions.push_back({option.data(), nullptr});
    }
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = static_cast<jint>(vmOptions.size());
    args.options = vmOptions.data();
    // An option the VM does not know makes its creation fail instead of being skipped.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    void* env = nullptr;
    if (JNI_CreateJavaVM(&vm, &env, &args) != JNI_OK) {
        return nullptr;
    }
    auto* jni = static_cast<JNIEnv*>(env);
    // As the launcher does: the host loads the game's library, whose load hook binds the JVM.
    jclass activity = jni->FindClass(kActivity);
    if (activity == nullptr) {
        return nullptr;
    }
    jni->CallStaticVoidMethod(activity,
                              jni->GetStaticMethodID(activity, "loadNativeLibrary", "()V"));
    if (jni->ExceptionCheck()) {
        jni->ExceptionDescribe();
        return nullptr;
    }
    jni->DeleteLocalRef(activity);
    return jni;
}

// A missing class fails the test but still returns null, and the caller goes on with it. The
// caller owns the local reference.
jclass findClass(JNIEnv* env, const char* name) {
    jclass cls = env->FindClass(name);
    EXPECT_NE(cls, nullptr) << name;
    return cls;
}

}  // namespace

JNIEnv* javaEnv() {
    // A static local, so the VM is created once and shared by all tests in the process; a failed
    // attempt is not repeated either.
    static JNIEnv* env = createJavaVm();
    if (env == nullptr) {
        ADD_FAILURE() << "no Java VM";
        std::abort();
    }
    return env;
}

// Clears the exception after reporting it, because most JNI functions must not be called while one
// is pending and the next test would otherwise inherit it.
void expectNoPendingException() {
    JNIEnv* env = javaEnv();
    EXPECT_FALSE(env->ExceptionCheck());
    env->ExceptionClear();
}

void callStaticVoid(const char* className, const char* method) {
    JNIEnv* env = javaEnv();
    jclass cls = findClass(env, className);
    env->CallStaticVoidMethod(cls, env->GetStaticMethodID(cls, method, "()V"));
    expectNoPendingException();
    env->DeleteLocalRef(cls);
}

// Works in two steps, as a command line would: HostOptions.parse turns the strings into an object,
// and the activity's configure takes that object.
void configureHost(const std::vector<std::string>& options) {
    JNIEnv* env = javaEnv();
    jclass stringClass = findClass(env, "java/lang/String");
    jobjectArray array =
        env->NewObjectArray(static_cast<jsize>(options.size()), stringClass, nullptr);
    for (std::size_t i = 0; i < options.size(); ++i) {
        jstring item = env->NewStringUTF(options[i].c_str());
        env->SetObjectArrayElement(array, static_cast<jsize>(i), item);
        // Local references are freed by hand here and below, since this thread has no Java caller
        // whose return would release them.
        env->DeleteLocalRef(item);
    }
    jclass optionsClass = findClass(env, "org/larkspan/cube/HostOptions");
    jobject parsed = env->CallStaticObjectMethod(
        optionsClass,
        env->GetStaticMethodID(optionsClass, "parse",
                               "([Ljava/lang/String;)Lorg/larkspan/cube/HostOptions;"),
        array);
    // Checked before the next lookup, so that an exception from parse is not carried into further
    // JNI calls.
    expectNoPendingException();
    jclass activity = findClass(env, kActivity);
    env->CallStaticVoidMethod(
        activity,
        env->GetStaticMethodID(activity, "configure", "(Lorg/larkspan/cube/HostOptions;)V"),
        parsed);
    expectNoPendingException();
    for (jobject local :
         {static_cast<jobject>(stringClass), static_cast<jobject>(array),
          static_cast<jobject>(optionsClass), parsed, static_cast<jobject>(activity)}) {
        env->DeleteLocalRef(local);
    }
}

int hostCallCount(const std::string& method) {
    JNIEnv* env = javaEnv();
    jclass activity = findClass(env, kActivity);
    jstring name = env->NewStringUTF(method.c_str());
    const jint count = env->CallStaticIntMethod(
        activity, env->GetStaticMethodID(activity, "callCount", "(Ljava/lang/String;)I"), name);
    expectNoPendingException();
    env->DeleteLocalRef(name);
    env->DeleteLocalRef(activity);
    return count;
}

void awaitHostWorkers() {
    callStaticVoid(kActivity, "awaitWorkers");
}

// Passes UTF-16 units with an explicit length, so zero units and unpaired surrogates reach Java
// unchanged; NewStringUTF would stop at a zero byte and expects modified UTF-8.
void hostMessageFromWorker(const std::u16string& text, const std::u16string& title) {
    JNIEnv* env = javaEnv();
    const auto make = [env](const std::u16string& units) {
        return env->NewString(reinterpret_cast<const jchar*>(units.data()),
                              static_cast<jsize>(units.size()));
    };
    jstring javaText = make(text);
    jstring javaTitle = make(title);
    jclass activity = findClass(env, kActivity);
    env->CallStaticVoidMethod(activity,
                              env->GetStaticMethodID(activity, "messageFromWorker",
                                                     "(Ljava/lang/String;Ljava/lang/String;)V"),
                              javaText, javaTitle);
    expectNoPendingException();
    for (jobject local : {static_cast<jobject>(javaText), static_cast<jobject>(javaTitle),
                          static_cast<jobject>(activity)}) {
        env->DeleteLocalRef(local);
    }
}

}  // namespace larktest
