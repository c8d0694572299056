package org.larkspan.cube;

/**
 * Starts the desktop game the way the phone does: the activity loads the native library,
 * hands it the JNI environment and itself, and this thread becomes the game's main thread.
 */
public final class Launcher {
    private Launcher() {}

    public static void main(String[] args) {
        HostOptions options;
        try {
            options = HostOptions.parse(args);
        } catch (IllegalArgumentException e) {
            System.err.println("larkspan-host: " + e.getMessage() + " (--help lists the options)");
            System.exit(2);
            return;
        }
        AppActivity.configure(options);
        AppActivity.loadNativeLibrary();
        AppActivity activity = new AppActivity();
        int code = activity.start(options.gameArguments.toArray(new String[0]));
        // The game listed its own options; the host's follow.
        if (code == 0 && options.gameArguments.contains("--help")) {
            System.out.print(HostOptions.usage());
            System.out.flush();
        }
        System.exit(code);
    }
}
