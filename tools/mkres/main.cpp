#include <cstdio>
#include <string>

// Placeholder until the artwork lands.
int main(int argc, char** argv) {
  if (argc < 2) return 1;
  (void)argv;
  return 0;
}
