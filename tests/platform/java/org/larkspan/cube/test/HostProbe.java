package org.larkspan.cube.test;

import java.util.ArrayList;
import java.util.List;
import java.util.concurrent.CountDownLatch;
import org.larkspan.cube.AppActivity;

/** Host-side helpers for the bridge's tests: methods that throw, and crowds of threads. */
public final class HostProbe {
    private HostProbe() {}

    public static void fails() {
        throw new IllegalStateException("probe fails on purpose");
    }

    public static int failsWithInt() {
        throw new IllegalStateException("probe fails on purpose");
    }

    public static int answer() {
        return 42;
    }

    /** Not static, so a static lookup must not find it. */
    public int instanceAnswer() {
        return 7;
    }

    /** Each thread pays `coins` `callsEach` times; all start together. */
    public static void payFromThreads(int threads, int callsEach, int coins) {
        runTogether(threads, index -> {
            for (int i = 0; i < callsEach; ++i) AppActivity.nativePaySuccess(coins);
        });
    }

    /** Each thread shows `callsEach` boxes with the texts "T-I"; all start together. */
    public static void messagesFromThreads(int threads, int callsEach) {
        runTogether(threads, index -> {
            for (int i = 0; i < callsEach; ++i) AppActivity.MessageBox(index + "-" + i, "crowd");
        });
    }

    private interface Body {
        void run(int index);
    }

    private static void runTogether(int count, Body body) {
        CountDownLatch gate = new CountDownLatch(1);
        List<Thread> threads = new ArrayList<>();
        for (int t = 0; t < count; ++t) {
            final int index = t;
            Thread thread = new Thread(() -> {
                try {
                    gate.await();
                } catch (InterruptedException e) {
                    return;
                }
                body.run(index);
            });
            thread.start();
            threads.add(thread);
        }
        gate.countDown();
        for (Thread thread : threads) {
            try {
                thread.join();
            } catch (InterruptedException e) {
                Thread.currentThread().interrupt();
            }
        }
    }
}
