package android.app;

/** Stand-in for the device's activity base class, so the host player's field has its real type. */
public class Activity {}
