package com.quillfern.hostutil;

/** Test double of the host's Google Play Games helper: signed out until asked to sign in. */
public final class TqGooglePlayServices {
    private static final TqGooglePlayServices only = new TqGooglePlayServices();
    private boolean signedIn;

    public static TqGooglePlayServices instance() { return only; }

    public boolean isSignedIn() {
        Journal.add("isSignedIn()");
        return signedIn;
    }

    public void HostBeginUserInitiatedSignIn() {
        Journal.add("HostBeginUserInitiatedSignIn()");
        signedIn = true;
    }

    public void HostSignOut() {
        Journal.add("HostSignOut()");
        signedIn = false;
    }

    public boolean HostIsGooglePlayServicesAvailable() {
        Journal.add("HostIsGooglePlayServicesAvailable()");
        return true;
    }

    public void HostUnlockAchievement(String achievement) { Journal.add("HostUnlockAchievement(" + achievement + ")"); }

    public void HostDisplayAchivements() { Journal.add("HostDisplayAchivements()"); }

    public void HostSubmitScore(String leaderboard, long score) {
        Journal.add("HostSubmitScore(" + leaderboard + ", " + score + ")");
    }

    public void HostDisplayAllLeaderboards() { Journal.add("HostDisplayAllLeaderboards()"); }

    public void HostDisplayLeaderboard(String id) { Journal.add("HostDisplayLeaderboard(" + id + ")"); }
}
