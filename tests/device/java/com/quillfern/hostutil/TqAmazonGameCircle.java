package com.quillfern.hostutil;

/** Test double of the host's Amazon GameCircle helper, on a device where GameCircle is absent. */
public final class TqAmazonGameCircle {
    private static final TqAmazonGameCircle only = new TqAmazonGameCircle();

    public static TqAmazonGameCircle instance() { return only; }

    public boolean isGameCircleAvailable() {
        Journal.add("isGameCircleAvailable()");
        return false;
    }

    public void HostUnlockAchievement(String achievement) { Journal.add("HostUnlockAchievement(" + achievement + ")"); }

    public void HostDisplayAchivements() { Journal.add("HostDisplayAchivements()"); }

    public void HostSubmitScore(String leaderboard, long score) {
        Journal.add("HostSubmitScore(" + leaderboard + ", " + score + ")");
    }

    public void HostDisplayAllLeaderboards() { Journal.add("HostDisplayAllLeaderboards()"); }

    public void HostDisplayLeaderboard(String id) { Journal.add("HostDisplayLeaderboard(" + id + ")"); }
}
