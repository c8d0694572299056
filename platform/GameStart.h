#pragma once

/// The app-initialisation function without JNI, for a program that has no Java host (the
/// native desktop program). The host's entry (platform/jni/AppInit.h) ends in the same.

/// Logs its own name under "main", makes the calling thread the one that calls the host and
/// creates the one application object (once per process).
void larkspan_app_init();
