package com.quillfern.hostutil;

/**
 * The game's notification centre as the host side sees it. The host reports a completed rating
 * with Broadcast("Rate.Success") and a completed like with Broadcast("Like.Success"), from any
 * thread; the game delivers the message on its own main thread at its next frame.
 *
 * The native method is bound by the game's library when it starts (and found by its JNI name
 * before that).
 */
public final class TqNotificationCenter {
    private TqNotificationCenter() {}

    public static native void Broadcast(String message);
}
