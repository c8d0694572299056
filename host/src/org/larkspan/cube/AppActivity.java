package org.larkspan.cube;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.atomic.AtomicBoolean;
import java.util.concurrent.locks.ReadWriteLock;
import java.util.concurrent.locks.ReentrantReadWriteLock;

/**
 * The desktop build of the game's host activity. Ads, purchases, sharing and store pages
 * are sandboxed: every call is recorded (and printed on the console with --verbose), nothing
 * goes to the network, and purchases and rewarded videos answer from worker threads, as the
 * phone's services do. A computer has no store: coin packs are given (the first of a run
 * says so), the video pays once a day, and store pages say they cannot open.
 */
public class AppActivity {
    private static volatile HostOptions options = new HostOptions();
    private static final List<String> calls = new ArrayList<>();
    private static final List<Thread> workers = new ArrayList<>();
    // Callbacks hold the read side; the game's end takes the write side, so no callback
    // reaches native code that has already shut down.
    private static final ReadWriteLock deliveryLock = new ReentrantReadWriteLock();
    private static boolean delivering = true;
    // Purchases handed to the game that it has not yet confirmed as saved.
    private static int unconfirmed = 0;
    // Whether this run has told the player that packs are free here.
    private static final AtomicBoolean packsExplained = new AtomicBoolean(false);
    private static volatile VideoDay videoDay = new VideoDay(null);

    /** A purchase went through: credit these coins. Safe from any thread. */
    public static native void nativePaySuccess(int coins);

    /** Shows the game's message box. Safe from any thread. */
    public static native void MessageBox(String text, String title);

    private native int nativeStart(String[] args);

    /** Sets the sandbox's behaviour for a run, which starts afresh: its first pack is told. */
    public static void configure(HostOptions newOptions) {
        options = newOptions;
        videoDay = new VideoDay(newOptions.dataDir);
        packsExplained.set(false);
    }

    /** Loads the game's native library (found on java.library.path). */
    public static void loadNativeLibrary() {
        System.loadLibrary("larkspan");
    }

    /** Runs the game on this thread until it ends; returns its exit code. */
    public int start(String[] args) {
        try {
            return nativeStart(args);
        } finally {
            stopCallbacks();
            int open = unconfirmedPurchases();
            if (open > 0) {
                // A real store would deliver these again at the next start.
                log(open + " purchase(s) never confirmed as saved");
            }
        }
    }

    // Banner and interstitial ads: nothing is drawn on the desktop.

    public static void showAd() { record("showAd"); }
    public static void hideAd() { record("hideAd"); }
    public static void displayInterstitial() { record("displayInterstitial"); }

    /**
     * Plays a sandbox video; a watched one earns the configured reward once a local day.
     * On a day already paid the player is told so and nothing is paid.
     */
    public static void showUnityAds() {
        record("showUnityAds");
        HostOptions current = options;
        if (!current.videoWatched || current.adReward <= 0) {
            startWorker("video", current, () -> {});
        } else if (videoDay.claim(current.today())) {
            startWorker("video", current, () -> deliverPurchase(current.adReward));
        } else {
            tell(HostTexts.VIDEO_ONCE_A_DAY);
        }
    }

    // Coin packs: no store here, so each is given; the first of a run says why.

    public static void buy300Coins() { purchase("buy300Coins", 300); }
    public static void buy945Coins() { purchase("buy945Coins", 945); }
    public static void buy1725Coins() { purchase("buy1725Coins", 1725); }
    public static void buy3750Coins() { purchase("buy3750Coins", 3750); }
    public static void buy13500Coins() { purchase("buy13500Coins", 13500); }
    public static void buy60000Coins() { purchase("buy60000Coins", 60000); }

    // The fan page and the share sheet: recorded only.

    public static void LikeOnFB() { record("LikeOnFB"); }
    public static void ShareOnAndroid() { record("ShareOnAndroid"); }

    // Store pages (the titles', this game's for rating, the maker's other games) and the
    // partner's page: nothing opens here, and the player is told so.

    public static void DownloadProjectAmberly() { storePage("DownloadProjectAmberly"); }
    public static void DownloadProjectBellwort() { storePage("DownloadProjectBellwort"); }
    public static void DownloadProjectCorvane() { storePage("DownloadProjectCorvane"); }
    public static void DownloadProjectDunmere() { storePage("DownloadProjectDunmere"); }
    public static void DownloadProjectElsket() { storePage("DownloadProjectElsket"); }
    public static void DownloadProjectLarkspanCube() { storePage("DownloadProjectLarkspanCube"); }
    public static void OpenMoreGame() { storePage("OpenMoreGame"); }
    public static void OpenVexa() { storePage("OpenVexa"); }

    // Installed titles: the ones named with --installed.

    public static int IsDownloadProjectAmberly() { return installed("Amberly"); }
    public static int IsDownloadProjectBellwort() { return installed("Bellwort"); }
    public static int IsDownloadProjectCorvane() { return installed("Corvane"); }
    public static int IsDownloadProjectDunmere() { return installed("Dunmere"); }
    public static int IsDownloadProjectElsket() { return installed("Elsket"); }
    public static int IsDownloadProjectFennick() { return installed("Fennick"); }

    /** The game has saved a purchase's coins: the purchase is delivered and done with. */
    public static void purchaseDelivered() {
        synchronized (calls) {
            --unconfirmed;
        }
        record("purchaseDelivered");
    }

    /** Purchases delivered to the game that it has not confirmed as saved. */
    public static int unconfirmedPurchases() {
        synchronized (calls) {
            return unconfirmed;
        }
    }

    // Driving the callbacks by hand (script commands, tests).

    /** Calls nativePaySuccess from a new thread and returns once it has. */
    public static void payFromWorker(int coins) {
        joinWorker(startThread("pay", () -> deliverPurchase(coins)));
    }

    /** Calls MessageBox from a new thread and returns once it has. */
    public static void messageFromWorker(String text, String title) {
        joinWorker(startThread("message", () -> deliverMessage(text, title)));
    }

    /** Waits until every sandbox purchase and video has answered. */
    public static void awaitWorkers() {
        while (true) {
            Thread next;
            synchronized (workers) {
                if (workers.isEmpty()) return;
                next = workers.remove(0);
            }
            joinWorker(next);
        }
    }

    /** How often a host method was called in this run. */
    public static int callCount(String method) {
        synchronized (calls) {
            int count = 0;
            for (String call : calls) {
                if (call.equals(method)) ++count;
            }
            return count;
        }
    }

    /** No more callbacks reach the game after this (it has ended). */
    public static void stopCallbacks() {
        awaitWorkers();
        deliveryLock.writeLock().lock();
        try {
            delivering = false;
        } finally {
            deliveryLock.writeLock().unlock();
        }
    }

    private static void record(String method) {
        synchronized (calls) {
            calls.add(method);
        }
        log(method);
    }

    /** A line of the host's log: on the console with --verbose, else nowhere. */
    static void log(String text) {
        if (options.verbose) System.err.println("I/host: " + text);
    }

    private static int installed(String title) {
        record("IsDownloadProject" + title);
        return options.installed.contains(title) ? 1 : 0;
    }

    private static void purchase(String method, int coins) {
        record(method);
        // Told at once, so it comes before this pack's coins and any later pack's.
        if (!packsExplained.getAndSet(true)) tell(HostTexts.FREE_PACKS);
        startWorker("purchase", options, () -> deliverPurchase(coins));
    }

    private static void storePage(String method) {
        record(method);
        tell(HostTexts.NO_STORE_PAGES);
    }

    /** The host's own word to the player, through the message-box callback. */
    private static void tell(String text) {
        deliverMessage(text, HostTexts.TITLE);
    }

    private static void startWorker(String name, HostOptions current, Runnable answer) {
        long delay = current.synchronous ? 0 : current.delayMillis;
        Thread worker = startThread(name, () -> {
            sleep(delay);
            answer.run();
        });
        if (current.synchronous) {
            joinWorker(worker);
            return;
        }
        synchronized (workers) {
            workers.add(worker);
        }
    }

    private static Thread startThread(String name, Runnable body) {
        Thread thread = new Thread(body, "host-" + name);
        thread.setDaemon(true);
        thread.start();
        return thread;
    }

    private static void deliverPurchase(int coins) {
        deliveryLock.readLock().lock();
        try {
            if (delivering) {
                synchronized (calls) {
                    ++unconfirmed;
                }
                nativePaySuccess(coins);
            }
        } finally {
            deliveryLock.readLock().unlock();
        }
    }

    private static void deliverMessage(String text, String title) {
        deliveryLock.readLock().lock();
        try {
            if (delivering) MessageBox(text, title);
        } finally {
            deliveryLock.readLock().unlock();
        }
    }

    private static void sleep(long millis) {
        try {
            Thread.sleep(millis);
        } catch (InterruptedException e) {
            Thread.currentThread().interrupt();
        }
    }

    private static void joinWorker(Thread worker) {
        boolean interrupted = false;
        while (true) {
            try {
                worker.join();
                break;
            } catch (InterruptedException e) {
                interrupted = true;
            }
        }
        if (interrupted) Thread.currentThread().interrupt();
    }
}
