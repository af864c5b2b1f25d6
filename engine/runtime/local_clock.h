#pragma once
// The engine's local date and time.
// Guarantees: the text form is always "MM/dd/yyyy HH:mm:ss" (two-digit month, day, 24-hour
// hours, minutes and seconds, four-digit year), whatever the machine's language or region;
// comparisons are exact to the microsecond. A clock that a scenario or test has set is
// deterministic: it advances with the engine's unscaled game time plus explicit Advance calls,
// so it is also independent of the machine's time zone.
// How: a date-time is microseconds since 01/01/1970 00:00:00 of the local calendar (no zone
// attached); the system mode converts the wall clock to local parts once per reading.
#include <compare>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/runtime/engine.h"

namespace engine {

class LocalDateTime {
 public:
  LocalDateTime() = default;
  // Years 1 to 9999; nothing when a part is out of range (31 February included).
  static std::optional<LocalDateTime> FromParts(int year, int month, int day, int hour, int minute,
                                                int second, int micros = 0);
  // Strict "MM/dd/yyyy HH:mm:ss"; nothing for any other text.
  static std::optional<LocalDateTime> Parse(const std::string& text);
  static LocalDateTime Min();
  static LocalDateTime Max();

  // Whole seconds: the fraction is dropped, as the stored form has none.
  std::string Format() const;
  // Saturates at Min/Max instead of leaving the four-digit calendar; NaN adds nothing.
  LocalDateTime AddSeconds(double seconds) const;
  // this - earlier, in microseconds.
  int64_t MicrosSince(const LocalDateTime& earlier) const { return micros_ - earlier.micros_; }

  int year() const;
  int month() const;
  int day() const;
  int hour() const;
  int minute() const;
  int second() const;

  auto operator<=>(const LocalDateTime&) const = default;

 private:
  explicit LocalDateTime(int64_t micros) : micros_(micros) {}
  int64_t micros_ = 0;  // since 01/01/1970 00:00:00 local
};

class LocalClock : public EngineService {
 public:
  // The current engine's clock.
  static LocalClock& Get();

  LocalDateTime Now() const;
  // From now on the clock reads `t`, then moves with unscaled game time.
  void Set(LocalDateTime t);
  // Sets the clock from its text form; false (clock unchanged) for bad text.
  bool Set(const std::string& text);
  // Moves a set clock on; a system clock becomes a set one first.
  void Advance(double seconds);
  // Back to the machine's wall clock in its local time zone.
  void UseSystemClock() { manual_ = false; }
  bool manual() const { return manual_; }

 private:
  static double GameSeconds();
  static LocalDateTime SystemNow();
  bool manual_ = false;
  LocalDateTime base_;
  double baseGameSeconds_ = 0;
};

}  // namespace engine
