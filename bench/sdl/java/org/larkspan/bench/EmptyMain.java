package org.larkspan.bench;

/** The floor for the host's cold start: a JVM that starts, runs nothing and ends. */
public final class EmptyMain {
    private EmptyMain() {}

    public static void main(String[] args) {}
}
