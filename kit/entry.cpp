// The process entry: hands over to the game's WinMain, whose result is the exit code.
#include "kit/kit.h"

int main() {
  static char commandLine[] = "";
  return WinMain(nullptr, nullptr, commandLine, 1);
}
