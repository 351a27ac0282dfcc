package com.quillfern.hostutil;

import java.util.ArrayList;
import java.util.List;

/** What the doubles of the host classes were asked, one line per call, for the tests to read. */
final class Journal {
    private static final List<String> lines = new ArrayList<>();
    private static final List<Thread> workers = new ArrayList<>();

    private Journal() {}

    static synchronized void add(String line) { lines.add(line); }

    /** Every line so far, joined with newlines; the journal is left empty. */
    static synchronized String take() {
        String all = String.join("\n", lines);
        lines.clear();
        return all;
    }

    /** A host thread that broadcasts a message, as the store's callbacks do. */
    static synchronized void broadcastLater(String message) {
        Thread worker = new Thread(() -> TqNotificationCenter.Broadcast(message), "host-callback");
        workers.add(worker);
        worker.start();
    }

    /** Waits for every broadcasting thread started so far. */
    static void joinWorkers() throws InterruptedException {
        List<Thread> started;
        synchronized (Journal.class) {
            started = new ArrayList<>(workers);
            workers.clear();
        }
        for (Thread worker : started) worker.join();
    }
}
