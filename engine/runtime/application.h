#pragma once
// Facts about the running application: platform, identifier, screen size, quit request.
#include <string>

namespace engine {

enum class Platform { Desktop, Android, IOS };

const char* PlatformName(Platform p);
bool ParsePlatform(const std::string& s, Platform& out);

struct ApplicationState {
  Platform platform = Platform::Desktop;
  std::string identifier = "com.grapplepunch.game";
  int screenWidth = 540;
  int screenHeight = 960;
  bool quitRequested = false;
  bool headless = true;
};

class Application {
 public:
  static Platform platform();
  static const std::string& identifier();
  static int screenWidth();
  static int screenHeight();
  static bool headless();
  // Asks the loop to end after this frame; components hear OnApplicationQuit.
  static void Quit();
};

}  // namespace engine
