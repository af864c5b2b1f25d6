/*
 * Does calendar arithmetic on one count of microseconds and provides a clock that can follow the
 * machine or the game. FromParts is the checked way from calendar parts to a count, and the
 * accessors split a count back into day and time of day. Now reads the system time until Set
 * stores a base date together with the game time at that moment; from then on it adds the game
 * time elapsed since. Advance sets the clock again from its current reading.
 */
#include "engine/runtime/local_clock.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <ctime>

namespace engine {

namespace {
using namespace std::chrono;
constexpr int64_t kMicrosPerSecond = 1'000'000;
constexpr int64_t kMicrosPerDay = 86'400 * kMicrosPerSecond;

int64_t DaysOf(int64_t micros) {
  // Floor division: dates before 1970 have negative micros.
  int64_t d = micros / kMicrosPerDay;
  return (micros % kMicrosPerDay < 0) ? d - 1 : d;
}

year_month_day DateOf(int64_t micros) { return year_month_day{sys_days{days{DaysOf(micros)}}}; }

// Because the day is floored, this is never negative. For -1 microsecond the day is -1 and the
// result 86,399,999,999, the last microsecond of 31 December 1969.
int64_t TimeOfDay(int64_t micros) { return micros - DaysOf(micros) * kMicrosPerDay; }

// Reads exactly `n` decimal digits at `s[at]`.
bool Digits(const std::string& s, size_t at, size_t n, int& out) {
  // Does no bounds check of its own; Parse tests the length of 19 before calling.
  out = 0;
  for (size_t i = at; i < at + n; ++i) {
    if (s[i] < '0' || s[i] > '9') return false;
    out = out * 10 + (s[i] - '0');
  }
  return true;
}
}  // namespace

std::optional<LocalDateTime> LocalDateTime::FromParts(int y, int mo, int d, int h, int mi, int s, int us) {
  if (y < 1 || y > 9999 || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 59 || us < 0 ||
      us >= kMicrosPerSecond)
    return std::nullopt;
  std::chrono::year_month_day date{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(mo)},
                                   std::chrono::day{static_cast<unsigned>(d)}};
  if (!date.ok()) return std::nullopt;
  int64_t days = std::chrono::sys_days{date}.time_since_epoch().count();
  // 01:02:03 on 2 January 1970 is one day plus 3,723 seconds, so 90,123,000,000 microseconds. The
  // year limits keep the total well inside 64 bits.
  return LocalDateTime(days * kMicrosPerDay + ((h * 60 + mi) * 60 + s) * kMicrosPerSecond + us);
}

std::optional<LocalDateTime> LocalDateTime::Parse(const std::string& t) {
  // MM/dd/yyyy HH:mm:ss
  if (t.size() != 19 || t[2] != '/' || t[5] != '/' || t[10] != ' ' || t[13] != ':' || t[16] != ':')
    return std::nullopt;
  int mo, d, y, h, mi, s;
  if (!Digits(t, 0, 2, mo) || !Digits(t, 3, 2, d) || !Digits(t, 6, 4, y) || !Digits(t, 11, 2, h) ||
      !Digits(t, 14, 2, mi) || !Digits(t, 17, 2, s))
    return std::nullopt;
  // Only digits and separators have been checked so far; a month of 13 gets this far and is
  // refused by FromParts.
  return FromParts(y, mo, d, h, mi, s);
}

LocalDateTime LocalDateTime::Min() { return *FromParts(1, 1, 1, 0, 0, 0); }
LocalDateTime LocalDateTime::Max() { return *FromParts(9999, 12, 31, 23, 59, 59, kMicrosPerSecond - 1); }

std::string LocalDateTime::Format() const {
  char buf[32];
  std::snprintf(buf, sizeof buf, "%02d/%02d/%04d %02d:%02d:%02d", month(), day(), year(), hour(), minute(),
                second());
  return buf;
}

LocalDateTime LocalDateTime::AddSeconds(double seconds) const {
  // NaN fails both limit comparisons below and would reach the integer conversion, which is
  // undefined for it.
  if (std::isnan(seconds)) return *this;
  const double lo = static_cast<double>(Min().micros_), hi = static_cast<double>(Max().micros_);
  // Computed as a double, so a huge or infinite step is clamped before it is converted to an
  // integer. The step is rounded to the nearest microsecond.
  double target = static_cast<double>(micros_) + std::round(seconds * kMicrosPerSecond);
  if (target <= lo) return Min();
  if (target >= hi) return Max();
  return LocalDateTime(static_cast<int64_t>(target));
}

int LocalDateTime::year() const { return static_cast<int>(DateOf(micros_).year()); }
int LocalDateTime::month() const { return static_cast<int>(static_cast<unsigned>(DateOf(micros_).month())); }
int LocalDateTime::day() const { return static_cast<int>(static_cast<unsigned>(DateOf(micros_).day())); }
int LocalDateTime::hour() const { return static_cast<int>(TimeOfDay(micros_) / (3600 * kMicrosPerSecond)); }
// The modulo drops whole hours: 3,723 seconds is 62 minutes, which reads as 2.
int LocalDateTime::minute() const { return static_cast<int>(TimeOfDay(micros_) / (60 * kMicrosPerSecond) % 60); }
int LocalDateTime::second() const { return static_cast<int>(TimeOfDay(micros_) / kMicrosPerSecond % 60); }

// ---------------------------------------------------------------- clock

LocalClock& LocalClock::Get() { return Engine::Current().Service<LocalClock>(); }

// Reads 0 on a thread without a current engine.
double LocalClock::GameSeconds() {
  Engine* e = Engine::CurrentOrNull();
  return e ? e->time().unscaledTime : 0;
}

LocalDateTime LocalClock::SystemNow() {
  auto now = system_clock::now();
  std::time_t secs = system_clock::to_time_t(now);
  std::tm parts{};
  localtime_r(&secs, &parts);
  auto us = duration_cast<microseconds>(now.time_since_epoch()).count() % kMicrosPerSecond;
  // tm counts years from 1900 and months from 0. Its seconds can reach 60 in a leap second, which
  // FromParts would refuse, hence the limit of 59.
  auto t = LocalDateTime::FromParts(parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday, parts.tm_hour,
                                    parts.tm_min, std::min(parts.tm_sec, 59), static_cast<int>(std::max<int64_t>(us, 0)));
  return t ? *t : LocalDateTime::Min();
}

LocalDateTime LocalClock::Now() const {
  if (!manual_) return SystemNow();
  // Taken from the fixed base at each reading, so rounding does not build up. A clock set at game
  // second 12 and read at 15.5 shows its base plus 3.5 seconds.
  return base_.AddSeconds(GameSeconds() - baseGameSeconds_);
}

void LocalClock::Set(LocalDateTime t) {
  manual_ = true;
  base_ = t;
  baseGameSeconds_ = GameSeconds();
}

bool LocalClock::Set(const std::string& text) {
  auto t = LocalDateTime::Parse(text);
  if (!t) return false;
  Set(*t);
  return true;
}

// Now is read before Set replaces the base, so game time already elapsed is kept in the new base.
void LocalClock::Advance(double seconds) { Set(Now().AddSeconds(seconds)); }

}  // namespace engine
