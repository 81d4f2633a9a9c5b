// vlup: the updater. The front ends (console and Qt) come with their own sources.
#include <cstdio>

int main() {
  std::puts("VLUp");
  return 0;
}
