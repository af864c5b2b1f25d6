#pragma once
// Message codes the game sends to the host activity (wire protocol: never renumber).
#include <cstdint>

struct SendAndroid {
  static constexpr int32_t InitSDK = 0;  // not sent: the host reports its start unasked
  static constexpr int32_t Login = 1;
  static constexpr int32_t Pay = 2;
  static constexpr int32_t ShowInterVideo = 3;
  static constexpr int32_t BannerAD = 4;
  static constexpr int32_t ShowRewardedVideo = 5;
  static constexpr int32_t Gift = 6;
  static constexpr int32_t payOK = 7;
  static constexpr int32_t Exit = 8;
  static constexpr int32_t ShowSplash = 11;
  static constexpr int32_t queryGameData = 12;
  static constexpr int32_t OpenMoment = 13;
  static constexpr int32_t HideBanner = 14;
  static constexpr int32_t getBigNativeFlag = 15;  // not sent: read by a direct call
  static constexpr int32_t hideBigNative = 16;
  static constexpr int32_t checkBigNative = 17;
  static constexpr int32_t OpenMoreGame = 18;
  static constexpr int32_t showBigNative = 19;
  static constexpr int32_t UmCustomEvent = 20;   // carries both one- and two-part events
  static constexpr int32_t UmCustomEvents = 21;  // not sent
  static constexpr int32_t switchAccount = 22;
  static constexpr int32_t onLogout = 23;
  static constexpr int32_t UmRegisterEvent = 24;
  static constexpr int32_t setGameArchive = 25;
  static constexpr int32_t getGameArchive = 26;
  static constexpr int32_t showNativeInters = 27;     // not sent
  static constexpr int32_t setVibrator = 28;          // not sent
  static constexpr int32_t requestChannelValue = 29;  // not sent: read by a direct call
  static constexpr int32_t getBlockedWords = 30;
  static constexpr int32_t ClearGameArchive = 31;
};
