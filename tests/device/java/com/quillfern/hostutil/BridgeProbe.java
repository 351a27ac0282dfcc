package com.quillfern.hostutil;

/** Methods of every argument and return kind, and the ways a host call goes wrong. */
public final class BridgeProbe {
    private long calls;

    public static BridgeProbe instance() { return new BridgeProbe(); }

    /** A factory declared to return a plain Object. */
    public static Object anyInstance() { return new BridgeProbe(); }

    public static BridgeProbe failingInstance() { throw new IllegalStateException("no probe today"); }

    public static BridgeProbe noInstance() { return null; }

    /** The code points Java received, as "U+0041 U+1F3D3", to check the text from the game. */
    public String codePoints(String text) {
        calls++;
        StringBuilder out = new StringBuilder();
        text.codePoints().forEach(c -> out.append(out.length() == 0 ? "" : " ").append(String.format("U+%04X", c)));
        return out.toString();
    }

    /** Text built from code points here, to check the text the game reads. */
    public String sample() { return "Gr\u00fc\u00dfe \u65e5\u672c \ud83c\udfd3 \u0000end"; }

    public String nothing() { return null; }

    public boolean both(boolean a, boolean b) {
        calls++;
        return a && b;
    }

    public long sum(long a, long b) {
        calls++;
        return a + b;
    }

    public long mixed(String text, boolean flag, long value) {
        calls++;
        return (flag ? 1_000_000_000_000L : 0) + text.length() * 1000L + value;
    }

    public void touch(String text) { calls++; }

    public long calls() { return calls; }

    public boolean fails() { throw new UnsupportedOperationException("not on this device"); }

    public String failsWithText() { throw new RuntimeException("boom"); }

    public long failsWithLong() { throw new ArithmeticException("overflow"); }

    public void failsQuietly() { throw new Error("host error"); }

    /** Broadcasts from a new Java thread and waits for it. */
    public void broadcastFromThread(String message) throws InterruptedException {
        Journal.broadcastLater(message);
        Journal.joinWorkers();
    }

    /** Broadcasts a null message from this thread. */
    public void broadcastNull() { TqNotificationCenter.Broadcast(null); }

    public static String takeJournal() { return Journal.take(); }

    public static void joinWorkers() throws InterruptedException { Journal.joinWorkers(); }
}
