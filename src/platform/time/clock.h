#pragma once
// The current time, from the system or from a fake that tests and scripts move by hand.
//
//   DateTime now = Clock::NowLocal();                // Local kind
//   Clock::UseFake(DateTime(2017, 6, 1, 12, 0, 0));  // local wall-clock time to start from
//   Clock::Advance(1.0 / 60);                        // the headless backend, once per frame
//
// Contract: real mode until UseFake. In fake mode time moves only through Advance (negative
// and non-finite steps are ignored), NowUtc is the fake instant and NowLocal that instant
// in the process's time zone. MonotonicSeconds never decreases: in real mode it is a steady
// clock, in fake mode the seconds advanced since UseFake. Main thread only.
#include "platform/time/date_time.h"

namespace platform {

class Clock {
 public:
  static DateTime NowLocal();
  static DateTime NowUtc();
  static double MonotonicSeconds();

  // An Unspecified start is read as local time, a Utc one as universal time.
  static void UseFake(DateTime localStart);
  static void UseReal();
  static bool IsFake();
  static void Advance(double seconds);
};

}  // namespace platform
