/*
 * Gives native code on any thread a JNI environment, cached classes, static method lookups and
 * string conversion. setJavaVM must come first, as getEnv returns null until a VM is stored. A
 * method lookup goes from getEnv through the class cache to the method ID. The VM pointer and the
 * class map are shared by all threads, the first as an atomic, the second under a mutex.
 */
#include "engine/services/jni/JniHelper.h"

#include <atomic>
#include <cstdio>
#include <map>
#include <mutex>

#include "engine/services/jni/Utf16.h"

namespace lark {

namespace {

std::atomic<JavaVM*> g_vm{nullptr};

struct ClassCache {
    std::mutex mutex;
    std::map<std::string, jclass, std::less<>> classes;  // global references
};

ClassCache& classCache() {
    static ClassCache* cache = new ClassCache();  // lives as long as the global references
    return *cache;
}

/// Detaches a thread that this helper attached, when the thread ends.
struct ThreadDetacher {
    JavaVM* vm = nullptr;
    ~ThreadDetacher() {
        if (vm != nullptr) {
            vm->DetachCurrentThread();
        }
    }
};

// Its vm is set only when getEnv attached the thread itself, so a thread that Java already knew is
// not detached here.
thread_local ThreadDetacher t_detacher;

}  // namespace

void JniHelper::setJavaVM(JavaVM* vm) {
    g_vm.store(vm);
}

JavaVM* JniHelper::getJavaVM() {
    return g_vm.load();
}

JNIEnv* JniHelper::getEnv() {
    JavaVM* vm = g_vm.load();
    if (vm == nullptr) {
        return nullptr;
    }
    void* env = nullptr;
    const jint status = vm->GetEnv(&env, JNI_VERSION_1_8);
    if (status == JNI_OK) {
        return static_cast<JNIEnv*>(env);
    }
    // Attaching helps only a detached thread; any other status, such as an unsupported version,
    // ends here.
    if (status != JNI_EDETACHED) {
        return nullptr;
    }
    if (vm->AttachCurrentThread(&env, nullptr) != JNI_OK) {
        return nullptr;
    }
    t_detacher.vm = vm;
    return static_cast<JNIEnv*>(env);
}

// Caching early, on a thread that Java started, matters because FindClass on a natively attached
// thread searches the system class loader and may miss the application's classes.
bool JniHelper::cacheClass(JNIEnv* env, const char* className) {
    return env != nullptr && findCachedClass(env, className) != nullptr;
}

// The result is a global reference that the cache owns, so callers must not delete it.
jclass JniHelper::findCachedClass(JNIEnv* env, const char* className) {
    auto& cache = classCache();
    {
        std::lock_guard lock(cache.mutex);
        if (const auto it = cache.classes.find(className); it != cache.classes.end()) {
            return it->second;
        }
    }
    // Looked up outside the lock: loading a class runs Java code that may call back in.
    jclass local = env->FindClass(className);
    // clearException runs first so that a failed lookup leaves no exception pending, with which
    // most JNI calls are not allowed.
    if (clearException(env, className) || local == nullptr) {
        return nullptr;
    }
    // A local reference is valid only on this thread and for a limited time; a global one can stay
    // in the map.
    auto global = static_cast<jclass>(env->NewGlobalRef(local));
    env->DeleteLocalRef(local);
    if (global == nullptr) {
        return nullptr;
    }
    std::lock_guard lock(cache.mutex);
    const auto [it, inserted] = cache.classes.emplace(className, global);
    if (!inserted) {
        env->DeleteGlobalRef(global);  // another thread cached it first
    }
    return it->second;
}

bool JniHelper::getStaticMethodInfo(JniMethodInfo& info, const char* className,
                                    const char* methodName, const char* signature) {
    JNIEnv* env = getEnv();
    if (env == nullptr) {
        return false;
    }
    jclass cls = findCachedClass(env, className);
    if (cls == nullptr) {
        return false;
    }
    jmethodID method = env->GetStaticMethodID(cls, methodName, signature);
    // A missing method is an ordinary answer here, so its NoSuchMethodError is not reported.
    if (env->ExceptionCheck()) {
        env->ExceptionClear();
        return false;
    }
    if (method == nullptr) {
        return false;
    }
    info.env = env;
    // The caller gets a local reference of its own, and deleting it leaves the cached one intact.
    info.classID = static_cast<jclass>(env->NewLocalRef(cls));
    info.methodID = method;
    return info.classID != nullptr;
}

bool JniHelper::clearException(JNIEnv* env, std::string_view what) {
    if (!env->ExceptionCheck()) {
        return false;
    }
    std::fprintf(stderr, "E/jni: Java exception in %.*s\n", static_cast<int>(what.size()),
                 what.data());
    env->ExceptionDescribe();  // prints and clears
    env->ExceptionClear();
    return true;
}

std::string JniHelper::jstringToUtf8(JNIEnv* env, jstring text) {
    if (env == nullptr || text == nullptr) {
        return {};
    }
    // The length counts UTF-16 units and is needed because the characters need not end in a zero.
    const jsize length = env->GetStringLength(text);
    const jchar* units = env->GetStringChars(text, nullptr);
    if (units == nullptr) {
        clearException(env, "GetStringChars");
        return {};
    }
    static_assert(sizeof(jchar) == sizeof(char16_t));
    std::string out =
        utf16ToUtf8({reinterpret_cast<const char16_t*>(units), static_cast<std::size_t>(length)});
    env->ReleaseStringChars(text, units);
    return out;
}

jstring JniHelper::newStringUtf8(JNIEnv* env, std::string_view text) {
    if (env == nullptr) {
        return nullptr;
    }
    // Goes through UTF-16 because JNI's NewStringUTF takes modified UTF-8, which encodes
    // characters above U+FFFF differently.
    const std::u16string units = utf8ToUtf16(text);
    jstring out = env->NewString(reinterpret_cast<const jchar*>(units.data()),
                                 static_cast<jsize>(units.size()));
    if (clearException(env, "NewString")) {
        return nullptr;
    }
    return out;
}

}  // namespace lark
