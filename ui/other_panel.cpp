/*
 * Runs the remaining SDK operations with fixed test values and logs what comes back. A click
 * reaches a static method, which first fills the PonaSDKInterface slot for its answer, where it
 * expects one, and then sends the request through SDKManager. The result handlers are static too,
 * so an answer that arrives after the panel is destroyed is still logged.
 */
#include "ui/other_panel.h"

#include <nlohmann/json.hpp>

#include "engine/runtime/log.h"
#include "engine/runtime/ref_codec.h"
#include "engine/runtime/type_registry.h"
#include "sdk/pona_sdk_interface.h"
#include "sdk/sdk_manager.h"
#include "ui/panel_buttons.h"

ENGINE_COMPONENT(OtherPanel) {
  t.Field("getQueryGameDateURL", &OtherPanel::getQueryGameDateURL)
      .Field("setGameArchive", &OtherPanel::setGameArchive)
      .Field("getGameArchive", &OtherPanel::getGameArchive)
      .Field("UmCustomEvent", &OtherPanel::UmCustomEvent)
      .Field("UmCustomEvents", &OtherPanel::UmCustomEvents)
      .Field("getBlockedWords", &OtherPanel::getBlockedWords)
      .Field("clearGameArchive", &OtherPanel::clearGameArchive)
      .Field("requestChannelValue", &OtherPanel::requestChannelValue);
}

namespace {
// Adapts a static method without arguments to panel::OnClick, which hands its action the panel.
// The panel goes unused here, but passing it keeps the weak link: once it is gone, the click does
// nothing.
template <void (*F)()>
void Bind(const engine::Ref<engine::Button>& button, OtherPanel* self) {
  panel::OnClick(button, self, [](OtherPanel&) { F(); });
}
}  // namespace

void OtherPanel::BeforeFirstFrame() {
  Bind<&OtherPanel::QueryUrl>(getQueryGameDateURL, this);
  Bind<&OtherPanel::SetArchive>(setGameArchive, this);
  Bind<&OtherPanel::GetArchive>(getGameArchive, this);
  Bind<&OtherPanel::CustomEvent>(UmCustomEvent, this);
  Bind<&OtherPanel::CustomEvents>(UmCustomEvents, this);
  Bind<&OtherPanel::BlockedWords>(getBlockedWords, this);
  Bind<&OtherPanel::ClearArchive>(clearGameArchive, this);
  Bind<&OtherPanel::ChannelValue>(requestChannelValue, this);
}

void OtherPanel::QueryUrl() {
  PonaSDKInterface::Instance().OnResourceResult = &OtherPanel::ResourceResult;
  SDKManager::Instance().QueryGameDate("1.0.1");
}

void OtherPanel::SetArchive() {
  // Set, get and clear share this one slot and the same handler, so the log does not tell which of
  // them an answer belongs to. All three use the archive id "1", so a get reads what the set
  // stored.
  PonaSDKInterface::Instance().OnGameArchiveResult = &OtherPanel::ArchiveResult;
  SDKManager::Instance().setGameArchive("1", "存档的游戏数据/Game data to be archived");
}

void OtherPanel::GetArchive() {
  PonaSDKInterface::Instance().OnGameArchiveResult = &OtherPanel::ArchiveResult;
  SDKManager::Instance().getGameArchive("1");
}

void OtherPanel::ClearArchive() {
  PonaSDKInterface::Instance().OnGameArchiveResult = &OtherPanel::ArchiveResult;
  SDKManager::Instance().ClearGameArchive("1");
}

// The two event calls and ChannelValue fill no slot, so this panel logs nothing for them.
void OtherPanel::CustomEvent() { SDKManager::Instance().UmCustomEvent("CustomEvent"); }
void OtherPanel::CustomEvents() { SDKManager::Instance().UmCustomEvents("Coin", "100"); }

void OtherPanel::BlockedWords() {
  PonaSDKInterface::Instance().OnBlockedWordsResult = &OtherPanel::BlockedWordsResult;
  SDKManager::Instance().getBlockedWords("sb");
}

void OtherPanel::ChannelValue() { SDKManager::Instance().requestChannelValue(); }

void OtherPanel::ResourceResult(const std::string& msg) {
  engine::Log::Info("url地址：" + msg);
  engine::Log::Info("URL address:：" + msg);
}

void OtherPanel::ArchiveResult(const std::string& msg) {
  engine::Log::Info("游戏数据" + msg);
  engine::Log::Info("Game data" + msg);
  // With exceptions switched off, malformed text gives a discarded value. That is not an object,
  // so the check below catches it together with arrays, numbers and objects lacking the member.
  nlohmann::json j = nlohmann::json::parse(msg, nullptr, false);
  if (!j.is_object() || !j.contains("gameArchive")) {
    engine::Log::Error("game archive answer: expected a JSON object with \"gameArchive\", got '" + msg + "'");
    return;
  }
  const nlohmann::json& archive = j["gameArchive"];
  // A string is taken as it is, since dump would add quotes and escapes: {"gameArchive":"abc"}
  // logs abc. Other values are logged as JSON text, so {"gameArchive":{"a":1}} logs {"a":1}.
  std::string text = archive.is_string() ? archive.get<std::string>() : archive.dump();
  engine::Log::Info("存档数据" + text);
  engine::Log::Info("archived data" + text);
}

// The two flags are logged independently, so the second one is printed even when the query failed.
void OtherPanel::BlockedWordsResult(bool reqSuccess, bool isContain) {
  using panel::BoolText;
  engine::Log::Info(std::string("查询是否成功：") + BoolText(reqSuccess) + "      是否包括敏感词：" + BoolText(isContain));
  engine::Log::Info(std::string("Query results：") + BoolText(reqSuccess) + "      Include sensitive words：" +
                    BoolText(isContain));
}
