#pragma once
// Test panel: the remaining SDK operations (resource URL, cloud archives, analytics events,
// blocked words, channel value). Answers show in the log; the handlers keep no state.
#include <string>

#include "engine/runtime/component.h"
#include "engine/ui/button.h"

class OtherPanel : public engine::Component {
 public:
  engine::Ref<engine::Button> getQueryGameDateURL;
  engine::Ref<engine::Button> setGameArchive;
  engine::Ref<engine::Button> getGameArchive;
  engine::Ref<engine::Button> UmCustomEvent;
  engine::Ref<engine::Button> UmCustomEvents;
  engine::Ref<engine::Button> getBlockedWords;
  engine::Ref<engine::Button> clearGameArchive;
  engine::Ref<engine::Button> requestChannelValue;

  void BeforeFirstFrame() override;

  // What the buttons do.
  static void QueryUrl();
  static void SetArchive();
  static void GetArchive();
  static void ClearArchive();
  static void CustomEvent();
  static void CustomEvents();
  static void BlockedWords();
  static void ChannelValue();

  static void ResourceResult(const std::string& msg);
  // Logs the answer, then the "gameArchive" member of it; an answer that is not a JSON
  // object with that member ends after the first two lines with an error line.
  static void ArchiveResult(const std::string& msg);
  static void BlockedWordsResult(bool reqSuccess, bool isContain);
};
