package com.quillfern.hostutil;

/**
 * Test double of the host's store and device helper: answers like a phone with the Play store,
 * records every call, and reports ratings and likes from a thread of its own.
 */
public final class SupportMenu {
    private static final SupportMenu only = new SupportMenu();

    public static SupportMenu instance() { return only; }

    public String getInternalPath() {
        Journal.add("getInternalPath()");
        return "/data/user/0/com.quillfern.netcord/files/";
    }

    public String getStoreUrl(String buildType, boolean webFormat) {
        Journal.add("getStoreUrl(" + buildType + ", " + webFormat + ")");
        if (!buildType.equals("google")) return null;  // no store for that build
        return webFormat ? "https://play.google.com/store/apps/details?id=com.quillfern.netcord"
                         : "market://details?id=com.quillfern.netcord";
    }

    public boolean isAppInstalled(String appId) {
        Journal.add("isAppInstalled(" + appId + ")");
        return appId.equals("com.quillfern.chess");
    }

    public void showRateApp(String rateProvider) {
        Journal.add("showRateApp(" + rateProvider + ")");
        Journal.broadcastLater("Rate.Success");
    }

    public void openStoreUrl(String packageName, String provider) {
        Journal.add("openStoreUrl(" + packageName + ", " + provider + ")");
    }

    public void openPublisherStoreUrl(String publisherName, String provider) {
        Journal.add("openPublisherStoreUrl(" + publisherName + ", " + provider + ")");
    }

    public void showFacebookLike() {
        Journal.add("showFacebookLike()");
        Journal.broadcastLater("Like.Success");
    }

    public boolean isNetworkConnected() {
        Journal.add("isNetworkConnected()");
        return true;
    }

    /** Without the Wi-Fi permission Android throws; the game must shrug that off. */
    public boolean isWifiConnected() {
        Journal.add("isWifiConnected()");
        throw new SecurityException("ACCESS_WIFI_STATE not granted");
    }

    public void showFeedbackWebPage(String address) {
        Journal.add("showFeedbackWebPage(" + address + ")");
    }
}
