package com.grapplepunch.host;

/** Our host player class: holds the current activity and the inbound entry point. */
public final class HostPlayer {
  public static android.app.Activity currentActivity;

  /** Delivers {@code payload} to operation {@code operation} of the object named {@code object}. */
  public static native void SendMessage(String object, String operation, String payload);

  private HostPlayer() {}
}
