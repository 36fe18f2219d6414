// The clock: milliseconds as the backend counts them (the system's, or the headless run's
// virtual clock), cut to 31 bits like the game expects, and sleeping.
#include <string>

#include "kit/internal.h"
#include "kit/kit.h"

int GetNowCount(int) {
  return static_cast<int>(kit::TheBackend().Now());
}

void Sleep(unsigned long milliseconds) {
  kit::Event("sleep " + std::to_string(milliseconds));
  kit::TheBackend().Sleep(milliseconds);
}
