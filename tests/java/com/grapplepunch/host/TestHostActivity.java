package com.grapplepunch.host;

import java.util.ArrayList;
import java.util.List;

/**
 * The channel SDK's side of the protocol, for tests: records every message, answers the five
 * direct calls as configured, throws on code 8, and answers a show-video request (code 5) by
 * sending a code 7 result from a thread of its own.
 */
public class TestHostActivity extends android.app.Activity {
  public static boolean intersFlag, videoFlag, bigNativeFlag, supportExit;
  public static int channel;
  public static String videoReply = "{\"type\":7,\"msg\":\"1\"}";

  private static final List<String> calls = new ArrayList<>();
  private static final List<Thread> replies = new ArrayList<>();
  private static String lastUnits = "";

  public static void install() {
    HostPlayer.currentActivity = new TestHostActivity();
  }

  public static void installBare() {
    HostPlayer.currentActivity = new android.app.Activity();
  }

  public void ReciveMessageFromDorna(int code, String payload) {
    synchronized (calls) {
      calls.add(code + "|" + payload);
      StringBuilder units = new StringBuilder();
      for (int i = 0; i < payload.length(); i++) {
        if (i > 0) units.append(' ');
        units.append(String.format("%04X", (int) payload.charAt(i)));
      }
      lastUnits = units.toString();
    }
    if (code == 8) throw new IllegalStateException("exit refused");
    if (code == 5) {
      Thread t = new Thread(() -> HostPlayer.SendMessage("QelReceive", "recieveMessageFromAndroid", videoReply));
      synchronized (replies) {
        replies.add(t);
      }
      t.start();
    }
  }

  public boolean getIntersFlag() { return intersFlag; }
  public boolean getVideoFlag() { return videoFlag; }
  public boolean getBigNativeFlag() { return bigNativeFlag; }
  public boolean isSupportExit() { return supportExit; }
  public int requestChannelValue() { return channel; }

  /** The messages received since the last call, as "code|payload". */
  public static String[] drainCalls() {
    synchronized (calls) {
      String[] out = calls.toArray(new String[0]);
      calls.clear();
      return out;
    }
  }

  /** UTF-16 code units of the last payload, upper-case hex. */
  public static String lastPayloadUnits() {
    synchronized (calls) {
      return lastUnits;
    }
  }

  /** Waits for every reply thread started so far. */
  public static void joinReplies() throws InterruptedException {
    List<Thread> copy;
    synchronized (replies) {
      copy = new ArrayList<>(replies);
      replies.clear();
    }
    for (Thread t : copy) t.join();
  }
}
